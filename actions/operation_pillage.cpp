// Operation 4: each thug (up to ten) gets at one of the victim's slots, from slot 1 on, and
// leaves the girl there diseased half of the time.
#include <algorithm>
#include <vector>

#include "actions/covert_operations.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"

namespace corvanta {

void PillageWomen(Visit& visit, Victim& victim) {
  Door& door = visit.door;
  ShowFile(door, "corv0032.dat", 0, 1);
  // The draws are made before the record is read, one per slot reached, in slot order;
  // empty slots are drawn for too (the flag is reset when a girl is next placed there).
  const int reached = static_cast<int>(std::clamp(visit.own.Thugs, 0.0f, 10.0f));
  std::vector<bool> diseased;
  for (int slot = 1; slot <= reached; ++slot) diseased.push_back(visit.rng.Below(100) < 50);
  const bool closed = CloseOnVictim(visit, victim, [&](PlayerRecord& own, PlayerRecord& r) {
    for (size_t i = 0; i < diseased.size(); ++i) {
      if (diseased[i]) r.Girls[i].GirlDiseased = "Y";
    }
    return std::vector<std::string>{own.Alias + " pillaged your women!"};
  });
  if (!closed) {
    HouseNotFound(door);
    return;
  }
  ShowText(door, "You managed to pillage some of the women!!",
           {.fg = 15, .row = RowOf(kResultLines, 0), .centre = 1});
  VictimSpeaks(door, victim, RowOf(kResultLines, 2));
  PressEnterPause(door);
}

}  // namespace corvanta
