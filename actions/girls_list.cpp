// W: the girls list with what each has earned, and dumping a girl to free her slot.
#include <algorithm>

#include "actions/action_screen.h"
#include "actions/actions.h"
#include "actions/girl_slots.h"
#include "core/records/game_prompt.h"
#include "core/records/own_record.h"
#include "core/records/screen_places.h"
#include "core/records/visit.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// A girl who has earned this much or less leaves for nothing.
constexpr Money kFreeToLeave = Money::Dollars(10);
constexpr int64_t kLowestDemand = 10;
constexpr int64_t kHighestDemand = 25000;
constexpr int16_t kGirlColour = 13;

// The list; the disease column always shows "?", since only the doctor can tell.
void ShowList(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0024.dat", 0, 1);
  ClearToEndOfLine(door, kListCash.row, kListCash.column);
  ShowText(door, MoneyText(visit.own.Cash), {.fg = 15, .row = kListCash.row, .column = kListCash.column});
  for (int slot = 1; slot <= 10; ++slot) {
    const GirlSlot& girl = visit.own.Girls[slot - 1];
    if (girl.IsEmpty()) continue;
    const auto row = RowOf(kListName, slot - 1);
    ShowText(door, girl.GirlName, {.fg = kGirlColour, .row = row, .column = kListName.column});
    ShowText(door, NumberText(girl.GirlRating),
             {.fg = kGirlColour, .row = row, .column = kListRating.column});
    ShowText(door, NumberText(girl.GirlWorth), {.fg = kGirlColour, .row = row, .column = kListWorth.column});
    ShowText(door, "?", {.fg = kGirlColour, .row = row, .column = kListDisease.column});
    ShowText(door, MoneyText(girl.GirlEarned), {.fg = kGirlColour, .row = row, .column = kListEarned.column});
  }
}

// The slot number typed after the question; empty when it names no girl.
std::optional<int> AskWhichGirl(Visit& visit) {
  PromptOptions options;
  options.max_length = 3;
  options.timeout = kAnswerTimeout;
  options.answer_fg = 7;
  options.prompt = "Dump which girl? (^1^-^10^) ";
  options.row = kDumpPrompt.row;
  options.column = 3;
  options.echo = 1;
  const std::string answer = Ask(visit.door, options);
  ClearToEndOfLine(visit.door, kDumpPrompt.row, kDumpPrompt.column);
  return ChosenGirl(visit.own, answer);
}

// She asks for a tenth of her earnings, within bounds; true when she was paid and left.
bool PayDemand(Visit& visit, int slot) {
  Door& door = visit.door;
  const std::string name = Upper(visit.own.Girls[slot - 1].GirlName);
  const Money demand =
      Money::Dollars(std::clamp(TenthOfEarnings(visit.own.Girls[slot - 1]), kLowestDemand, kHighestDemand));
  ShowText(door, name + " ^demands^ " + MoneyText(demand) + " to leave your house!",
           {.fg = 15, .row = RowOf(kDumpDialogue, 0), .column = 3, .markup = 1});
  ShowText(door, "Do you want to pay it? (^Y^/^N^) ",
           {.fg = 15, .row = RowOf(kDumpDialogue, 1), .column = 3, .markup = 1});
  const std::string key = Upper(AskKey(door, kListKey.row, kListKey.column));
  if (key == "N") {
    ClearRows(door, kDumpDialogue);
    return false;
  }
  // Any other key leaves the demand on the screen and goes back to the choice of D or M.
  if (key != "Y") return false;
  const GirlSlot girl = visit.own.Girls[slot - 1];
  const bool paid = ChangeOwn(visit, [&](PlayerRecord& r) {
    if (r.Cash < demand || !SameGirl(r.Girls[slot - 1], girl)) return false;
    r.Cash -= demand;
    EmptySlot(r, slot);
    return true;
  });
  if (!paid) {
    const bool broke = visit.own.Cash < demand;
    ShowText(door, broke ? "Not enough ^money^ to dump her!" : "She is not here any more!",
             {.fg = 15, .row = RowOf(kDumpDialogue, 2), .column = 3, .markup = 1});
    Delay(door, 3);
    ClearRows(door, kDumpDialogue);
    return false;
  }
  ShowText(door, name + " has been ^dumped^!",
           {.fg = 15, .row = RowOf(kDumpDialogue, 2), .column = 3, .markup = 1});
  Delay(door, 3);
  ClearRows(door, kDumpDialogue);
  return true;
}

// Dump the girl in the slot; true when she has gone.
bool Dump(Visit& visit, int slot) {
  Door& door = visit.door;
  if (visit.own.Girls[slot - 1].GirlEarned > kFreeToLeave) return PayDemand(visit, slot);
  const GirlSlot girl = visit.own.Girls[slot - 1];
  const bool gone = ChangeOwn(visit, [&](PlayerRecord& r) {
    if (!SameGirl(r.Girls[slot - 1], girl)) return false;
    EmptySlot(r, slot);
    return true;
  });
  // Either way she has left this house.
  const std::string name = Upper(girl.GirlName);
  ShowText(door, name + (gone ? " has been dumped!" : " is not here any more!"),
           {.fg = 15, .row = RowOf(kDumpDialogue, 0), .column = 3});
  Delay(door, 3);
  ClearToEndOfLine(door, RowOf(kDumpDialogue, 0), kDumpDialogue.column);
  return true;
}

}  // namespace

MenuReturn GirlsList(Visit& visit) {
  ShowList(visit);
  for (;;) {
    const std::string key = Upper(AskKey(visit.door, kListKey.row, kListKey.column));
    if (key == "M") return MenuReturn::Top;
    if (key != "D" || visit.own.OpenSlots == 10) continue;
    const std::optional<int> slot = AskWhichGirl(visit);
    // The list is drawn again once a girl has gone.
    if (slot && Dump(visit, *slot)) ShowList(visit);
  }
}

}  // namespace corvanta
