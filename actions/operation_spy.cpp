// Operation 5: a look at the victim's house; nothing in it changes.
#include <string>
#include <vector>

#include "actions/covert_operations.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"

namespace corvanta {

void Spy(Visit& visit, Victim& victim) {
  Door& door = visit.door;
  ShowFile(door, "corv0032.dat", 0, 1);
  // Re-read (and rewritten as it is), so the caller sees the house as it stands now.
  const bool closed = CloseOnVictim(visit, victim, [](PlayerRecord& own, PlayerRecord&) {
    return std::vector<std::string>{own.Alias + " spied on you!"};
  });
  if (!closed) {
    HouseNotFound(door);
    return;
  }
  const PlayerRecord& r = victim.record;
  const std::string lines[] = {
      "Your opponent last played on: " + r.LastPlayed,
      "Condoms on hand: " + NumberText(r.Condoms),
      "Cash on hand: " + MoneyText(r.Cash),
      "House Level: " + NumberText(r.Level),
      "Number of Whores: " + NumberText(10 - r.OpenSlots),
  };
  ShowText(door,
           "You obtain the following information:", {.fg = 15, .row = RowOf(kResultLines, 0), .centre = 1});
  int16_t row = RowOf(kResultLines, 2);
  for (const std::string& line : lines) ShowText(door, line, {.fg = 7, .row = row++, .centre = 1});
  PressEnterPause(door);
}

}  // namespace corvanta
