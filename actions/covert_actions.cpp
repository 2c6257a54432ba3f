// C: the covert actions. The gate at the main menu, the covert actions menu, the choice of
// a victim and the checks an operation makes before anything happens; a covert action that
// reaches a fight or an operation costs exactly one, everything before that costs nothing.
#include <algorithm>
#include <optional>
#include <string>

#include "actions/action_screen.h"
#include "actions/actions.h"
#include "actions/covert_fight.h"
#include "actions/covert_operations.h"
#include "actions/covert_victim.h"
#include "core/records/game_prompt.h"
#include "core/records/own_record.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"
#include "services/notices.h"
#include "services/player_directory.h"

namespace corvanta {
namespace {

constexpr const char* kNeedThugs = "You need to get some ^thugs^ first!";
constexpr const char* kNoActionsLeft = "Out of `COVERT ACTIONS` for today!";

struct CovertEntry {
  int digit = 0;
  CovertOperation run = nullptr;
  bool needs_open_slot = false;  // refused at the menu when the caller's house is full
  bool needs_girls = false;      // refused against a house without girls
  bool needs_levels = false;     // refused against a house at level 1
};
constexpr CovertEntry kOperations[] = {
    {.digit = 1, .run = CrackVault},
    {.digit = 2, .run = StealGirl, .needs_open_slot = true, .needs_girls = true},
    {.digit = 3, .run = DestroyLevels, .needs_levels = true},
    {.digit = 4, .run = PillageWomen, .needs_girls = true},
    {.digit = 5, .run = Spy},
};

const CovertEntry* OperationFor(int digit) {
  for (const CovertEntry& entry : kOperations) {
    if (entry.digit == digit) return &entry;
  }
  return nullptr;
}

// A refusal after the victim prompt: white with a beep on row 10, four seconds.
void RefuseVictim(Door& door, std::string_view text) {
  ShowText(door, text, {.fg = 15, .bell = 1, .row = kVictimRefusal.row, .centre = 1, .markup = 1});
  Delay(door, 4);
}

// The menu's refusal of an operation that needs room in the caller's house.
void RefuseNoOpenSlot(Door& door) {
  ShowText(door, "You have no %|open slots| for this option!",
           {.fg = 15, .row = kCovertRefusal.row, .centre = 1, .markup = 1});
  Delay(door, 4);
  ClearToEndOfLine(door, kCovertRefusal.row, kCovertRefusal.column);
}

// The victim's record number, asked for by alias; nothing when no such player exists.
std::optional<int> ChooseVictim(Visit& visit) {
  Door& door = visit.door;
  for (;;) {
    const std::optional<std::string> answer = AskForPlayer(door, "corv0033.dat");
    if (!answer) continue;
    // Blanks count here: a name typed with a leading blank finds nobody.
    const std::string wanted = Upper(*answer);
    if (wanted == Upper(visit.own.Alias)) continue;  // a caller cannot choose himself
    if (const int record_number = FindInDirectory(wanted)) return record_number;
    ShowText(door, "Player Not Found!",
             {.fg = 15, .blink = 1, .bell = 1, .row = kVictimNotFound.row, .centre = 1});
    Delay(door, 2);
    return std::nullopt;
  }
}

// The operation's own refusals, made on the victim as loaded.
bool PassesChecks(Door& door, const CovertEntry& operation, const PlayerRecord& victim) {
  if (operation.needs_girls &&
      std::all_of(victim.Girls.begin(), victim.Girls.end(), [](const GirlSlot& g) { return g.IsEmpty(); })) {
    RefuseVictim(door, "Your opponent has no ^WHORES^!");
    return false;
  }
  if (operation.needs_levels && victim.Level == 1) {
    RefuseVictim(door, "Your opponent is already at ^LEVEL 1^!");
    return false;
  }
  return true;
}

// Pay one covert action from the count there is now; false (and the refusal shown) when
// none is left, spent on another node meanwhile.
bool ChargeCovertAction(Visit& visit) {
  const bool charged = ChangeOwn(visit, [](PlayerRecord& r) {
    if (r.CovertLeft <= 0) return false;
    r.CovertLeft -= 1;
    return true;
  });
  if (!charged) FlashRefusal(visit.door, kNoActionsLeft, kVictimNoActionsLeft.row, true);
  return charged;
}

// One covert action from the choice of victim to the end of the operation.
void RunCovertAction(Visit& visit, const CovertEntry& operation) {
  const std::optional<int> record_number = ChooseVictim(visit);
  if (!record_number) return;
  std::optional<Victim> victim = LoadVictim(*record_number);
  if (!victim) {
    HouseNotFound(visit.door);
    return;
  }
  if (!PassesChecks(visit.door, operation, victim->record)) return;

  if (victim->record.Thugs == 0) {
    // Paid from the count there is now, before the victim hears of anything.
    if (!ChargeCovertAction(visit)) return;
  } else {
    // The victim hears of the fight whatever its outcome, in the same change as the payment.
    switch (ChargeForFight(visit, *victim)) {
      case FightCharge::kCharged: break;
      case FightCharge::kNoneLeft:
        FlashRefusal(visit.door, kNoActionsLeft, kVictimNoActionsLeft.row, true);
        return;
      case FightCharge::kVictimGone: HouseNotFound(visit.door); return;
    }
    if (!FightThugs(visit, *victim)) return;
  }
  operation.run(visit, *victim);
}

}  // namespace

MenuReturn CovertActions(Visit& visit) {
  Door& door = visit.door;
  if (visit.own.Thugs == 0) {
    FlashRefusal(door, kNeedThugs, kStatusRefusal.row, true);
    return MenuReturn::Prompt;
  }
  if (visit.own.CovertLeft == 0) {
    FlashRefusal(door, kNoActionsLeft, kStatusRefusal.row, true);
    return MenuReturn::Prompt;
  }
  if (visit.own.CovertLeft < 0) return MenuReturn::Prompt;

  for (;;) {
    if (visit.own.CovertLeft <= 0) return MenuReturn::Top;
    ShowFile(door, "corv0029.dat", 0, 1);
    ShowText(door, NumberText(visit.own.CovertLeft),
             {.fg = 15, .row = kCovertLeft.row, .column = kCovertLeft.column});
    for (;;) {
      const std::string key = Upper(AskKey(door, kCovertKey.row, kCovertKey.column));
      if (key == "M") return MenuReturn::Top;
      if (visit.own.Thugs == 0) {
        // Every thug was lost in a fight earlier in this visit.
        FlashRefusal(door, kNeedThugs, kCovertRefusal.row, true);
        break;
      }
      const CovertEntry* operation = OperationFor(static_cast<int>(NumericValue(key)));
      if (!operation) continue;
      if (operation->needs_open_slot && visit.own.OpenSlots == 0) {
        RefuseNoOpenSlot(door);
        continue;
      }
      RunCovertAction(visit, *operation);
      break;
    }
  }
}

}  // namespace corvanta
