// D: the doctor examines the girls for a fee and cures the diseased ones one by one.
#include <algorithm>
#include <cmath>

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

constexpr int64_t kHighestFee = 10000;
constexpr int64_t kHighestCure = 10000;
constexpr int16_t kGirlColour = 13;

// The fee grows with the girls and the level: 30 dollars each per level, at most 10000.
Money ExaminationFee(const PlayerRecord& own) {
  const double fee = std::floor((10 - own.OpenSlots) * static_cast<double>(own.Level) * 30);
  return Money::FromDouble(std::min(fee, static_cast<double>(kHighestFee)));
}

// The refusal of a fee the cash does not cover.
MenuReturn RefuseFee(Door& door) {
  ShowText(door, "Not enough ^CASH^ for me to look at them!",
           {.fg = 15, .row = kDoctorNotice.row, .centre = 1, .markup = 1});
  Delay(door, 3);
  return MenuReturn::Top;
}

// The fee offer: Y pays and goes on, N leaves; false when the caller leaves.
bool AgreesToFee(Visit& visit) {
  for (;;) {
    const std::string key = Upper(AskKey(visit.door, kDoctorKey.row, kDoctorKey.column));
    if (key == "N") return false;
    if (key == "Y") return true;
  }
}

// The fee, taken from the cash there is now.
bool PayFee(Visit& visit, Money fee) {
  return ChangeOwn(visit, [&](PlayerRecord& r) {
    if (r.Cash < fee) return false;
    r.Cash -= fee;
    return true;
  });
}

// The examination list: every girl with her disease flag.
void ShowExamination(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0028.dat", 0, 1);
  for (int slot = 1; slot <= 10; ++slot) {
    const GirlSlot& girl = visit.own.Girls[slot - 1];
    if (girl.IsEmpty()) continue;
    const auto row = RowOf(kCureName, slot - 1);
    ShowText(door, girl.GirlName, {.fg = kGirlColour, .row = row, .column = kCureName.column});
    ShowText(door, NumberText(girl.GirlRating),
             {.fg = kGirlColour, .row = row, .column = kCureRating.column});
    ShowText(door, NumberText(girl.GirlWorth), {.fg = kGirlColour, .row = row, .column = kCureWorth.column});
    ShowText(door, girl.GirlDiseased, {.fg = kGirlColour, .row = row, .column = kCureDiseased.column});
  }
}

// The girl prompt: the answer typed beside the list, with the cash shown above it.
std::string AskForGirl(Visit& visit) {
  Door& door = visit.door;
  ClearToEndOfLine(door, kCureCash.row, kCureCash.column);
  ShowText(door, MoneyText(visit.own.Cash), {.fg = 15, .row = kCureCash.row, .column = kCureCash.column});
  ClearToEndOfLine(door, kCureAnswer.row, kCureAnswer.column);
  PromptOptions options;
  options.max_length = 3;
  options.timeout = kAnswerTimeout;
  options.answer_fg = 10;
  options.row = kCureAnswer.row;
  options.column = kCureAnswer.column;
  options.echo = 1;
  return Ask(door, options);
}

// Offer the cure of one diseased girl (a copy: the record may change meanwhile); true when
// she was cured.
bool OfferCure(Visit& visit, int slot, const GirlSlot girl) {
  Door& door = visit.door;
  const Money price = Money::Dollars(std::min(TenthOfEarnings(girl), kHighestCure));
  ShowText(door, "It will cost " + MoneyText(price) + " to cure " + Upper(girl.GirlName),
           {.fg = 15, .row = RowOf(kCureDialogue, 0), .column = 17});
  ShowText(door, "Will you pay it? <^Y^/^N^> ",
           {.fg = 15, .row = RowOf(kCureDialogue, 1), .column = 17, .markup = 1});
  for (;;) {
    const std::string key = Upper(AskKey(door, 0, 0));
    if (key == "N") {
      ClearRows(door, kCureDialogue.row, RowOf(kCureDialogue, 1), kCureDialogue.column);
      return false;
    }
    if (key == "Y") break;
  }
  // Paid from the cash there is now, for the girl if she is still here and still ill.
  const bool cured = ChangeOwn(visit, [&](PlayerRecord& r) {
    GirlSlot& now = r.Girls[slot - 1];
    if (r.Cash < price || !SameGirl(now, girl) || now.GirlDiseased != "Y") return false;
    r.Cash -= price;
    now.GirlDiseased = "N";
    return true;
  });
  if (!cured) {
    const bool broke = visit.own.Cash < price;
    ShowText(door, broke ? "Not enough money!" : "She is not here any more!",
             {.fg = 15, .row = RowOf(kCureDialogue, 2), .column = 17});
    Delay(door, 3);
    ClearRows(door, kCureDialogue);
  }
  return cured;
}

}  // namespace

MenuReturn Doctor(Visit& visit) {
  Door& door = visit.door;
  PlayerRecord& own = visit.own;
  if (own.OpenSlots == 10) {
    FlashRefusal(door, "No girls to examine!", kStatusRefusal.row, false);
    return MenuReturn::Prompt;
  }
  ShowFile(door, "corv0027.dat", 0, 1);
  const Money fee = ExaminationFee(own);
  ShowText(door, MoneyText(fee), {.fg = 15, .row = kDoctorFee.row, .column = kDoctorFee.column});
  if (own.Cash < fee) return RefuseFee(door);
  if (!AgreesToFee(visit)) return MenuReturn::Top;
  if (!PayFee(visit, fee)) return RefuseFee(door);

  // One fee covers any number of cures until the caller leaves with M.
  ShowExamination(visit);
  for (;;) {
    const std::string answer = AskForGirl(visit);
    if (Upper(answer) == "M") return MenuReturn::Top;
    const std::optional<int> slot = ChosenGirl(visit.own, answer);
    if (!slot) continue;
    const GirlSlot& girl = visit.own.Girls[*slot - 1];
    if (girl.GirlDiseased != "Y") continue;
    if (OfferCure(visit, *slot, girl)) ShowExamination(visit);
  }
}

}  // namespace corvanta
