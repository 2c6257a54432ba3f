// Operation 2: take the girl of a slot the caller names into the caller's lowest free slot.
#include <optional>
#include <string>
#include <vector>

#include "actions/covert_operations.h"
#include "actions/girl_slots.h"
#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"

namespace corvanta {
namespace {

// Ask for a slot number until one from 1 to 10 is typed.
int AskSlot(Door& door) {
  for (;;) {
    ShowFile(door, "corv0032.dat", 0, 1);
    ShowText(door, "Which ^whore^ to try and steal <1-10>? ",
             {.fg = 15, .row = RowOf(kResultLines, 0), .centre = 1, .markup = 1});
    const int slot = RoundedValue(
        Ask(door,
            {.max_length = 3, .timeout = kAnswerTimeout, .answer_fg = 10, .return_when_full = 1, .echo = 1}));
    if (slot >= 1 && slot <= 10) return slot;
    ClearToEndOfLine(door, RowOf(kResultLines, 0), kResultLines.column);
  }
}

}  // namespace

void StealGirl(Visit& visit, Victim& victim) {
  Door& door = visit.door;
  const int slot = AskSlot(door);
  std::optional<GirlSlot> taken;
  const bool closed = CloseOnVictim(visit, victim, [&](PlayerRecord& own, PlayerRecord& r) {
    // She leaves only when there is room for her in the caller's house as it is now. She
    // keeps her looks and her disease; what she earned was her old owner's.
    if (r.Girls[slot - 1].IsEmpty() || !LowestFreeSlot(own)) {
      taken.reset();
      return std::vector<std::string>{own.Alias + " tried to steal a whore from you!"};
    }
    taken = r.Girls[slot - 1];
    taken->GirlEarned = Money{};
    EmptySlot(r, slot);
    MoveIntoFreeSlot(own, *taken);
    return std::vector<std::string>{own.Alias + " stole a whore from you!"};
  });
  if (!closed) {
    HouseNotFound(door);
    return;
  }
  if (taken) {
    ShowText(door, "You managed to steal a whore!!", {.fg = 15, .row = RowOf(kResultLines, 1), .centre = 1});
    VictimSpeaks(door, victim, 10);
  } else {
    ShowText(door, "Sorry, seems like she was out of the house!",
             {.fg = 15, .row = RowOf(kResultLines, 2), .centre = 1});
  }
  PressEnterPause(door);
}

}  // namespace corvanta
