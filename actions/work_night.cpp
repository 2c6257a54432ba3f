// N: a working night. Every girl works once, uses a condom if there is one, may catch a
// disease without, and the house may be fined when its payoff account falls short.
#include <cmath>

#include "actions/action_screen.h"
#include "actions/actions.h"
#include "core/records/screen_places.h"
#include "core/records/visit.h"
#include "door/exit_door.h"
#include "door/input.h"
#include "door/output.h"
#include "door/screen_file.h"

namespace corvanta {
namespace {

// What one girl brings in tonight, in whole dollars.
Money Takings(Visit& visit, const GirlSlot& girl) {
  Money takings = Money::FromDouble(static_cast<double>(girl.GirlWorth) * girl.GirlRating);
  takings = Money::FromDouble(takings.ToDouble() * (visit.own.Level / 2.0));
  // INT(takings x f) with f = (RND x 25 + 76) / 100, a luck factor of 0.76 up to 1.01;
  // dividing last keeps a whole-dollar product whole in binary arithmetic.
  const double luck = visit.rng.Next() * 25 + 76;
  takings = Money::FromDouble(std::floor(takings.ToDouble() * luck / 100));
  // A diseased girl earns half, rounded down.
  if (girl.GirlDiseased != "N") takings = Money::FromDouble(takings.ToDouble() / 2);
  return Money::FromDouble(std::floor(takings.ToDouble()));
}

// One condom per girl while they last; the girl who uses the last one and every girl
// after her run the risk of a disease. Returns true when she worked without a spare.
bool UseCondom(Visit& visit, GirlSlot& girl) {
  PlayerRecord& own = visit.own;
  if (own.Condoms > 0) own.Condoms -= 1;
  if (own.Condoms != 0) return false;
  if (visit.rng.Below(100) <= 5) girl.GirlDiseased = "Y";
  return true;
}

// Every girl works once, in slot order; returns the night's total and whether condoms ran out.
Money WorkTheGirls(Visit& visit, bool& out_of_condoms) {
  Money total;
  for (GirlSlot& girl : visit.own.Girls) {
    if (girl.IsEmpty()) continue;
    const Money takings = Takings(visit, girl);
    visit.own.Cash += takings;
    girl.GirlEarned += takings;
    total += takings;
    if (UseCondom(visit, girl)) out_of_condoms = true;
  }
  return total;
}

void ShowNightTotal(Visit& visit, Money total, bool out_of_condoms) {
  Door& door = visit.door;
  if (visit.expert) {
    ShowText(door, "`M`oney `M`ade: " + MoneyText(total), {.fg = 15, .row = 3, .centre = 1, .markup = 1});
    return;
  }
  ShowText(door, MoneyText(total),
           {.fg = 14, .bg = 1, .row = kNightTakings.row, .column = kNightTakings.column});
  if (out_of_condoms) {
    ShowText(door, "OUT OF CONDOMS!",
             {.fg = 12,
              .bg = 1,
              .blink = 1,
              .bell = 1,
              .row = kNightNoCondoms.row,
              .column = kNightNoCondoms.column});
  }
}

// The police call at a house that paid too little protection for its level, 6 times in 100.
bool FineStrikes(Visit& visit) {
  const PlayerRecord& own = visit.own;
  const int draw = visit.rng.Below(100);
  const Money protection = Money::FromDouble(static_cast<double>(own.Level) * visit.payoff_rate);
  return draw <= 5 && own.OpenSlots < 10 && protection > own.PaidOff;
}

// 50 to 149 dollars for each girl of the house, times the level.
Money Fine(Visit& visit) {
  const int girls = static_cast<int>(10 - visit.own.OpenSlots);
  int64_t fine = 0;
  for (int i = 0; i < girls; ++i) fine += visit.rng.Below(100) + 50;
  return Money::FromDouble(std::floor(static_cast<double>(fine) * visit.own.Level));
}

// The fine: paid from the cash, or the house is wiped out and the visit ends.
MenuReturn PayFine(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0006.dat", 0, 1);
  Delay(door, 3);
  ShowFile(door, "corv0007.dat", 0, 1);
  const Money fine = Fine(visit);
  ShowText(door, MoneyText(fine), {.fg = 15, .row = kFineAmount.row, .column = kFineAmount.column});
  if (visit.own.Cash < fine) {
    Delay(door, 4);
    ShowFile(door, "corv0008.dat", 0, 1);
    PressEnterPause(door);
    // Saved before the visit ends, so the loss stands even though the caller leaves now.
    visit.own.RestartFlag = "Y";
    SavePlayerRecord(visit.record_number, visit.own);
    ClearScreen(door);
    visit.LogEnd("the house was wiped out by a fine");
    ExitDoor(door, "Y");
  }
  visit.own.Cash -= fine;
  PressEnterPause(door);
  return MenuReturn::Top;
}

}  // namespace

MenuReturn WorkNight(Visit& visit) {
  Door& door = visit.door;
  PlayerRecord& own = visit.own;
  if (own.DaysLeft <= 0) {
    ShowFile(door, "corv0026.dat", 0, 0);
    Delay(door, 3);
    ClearRows(door, kNoDaysArea);
    return MenuReturn::Prompt;
  }
  if (own.OpenSlots == 10) {
    FlashRefusal(door, "Get some ^GIRLS^ first!", kNoGirlsRefusal.row, true);
    return MenuReturn::Prompt;
  }
  own.DaysLeft -= 1;
  if (!visit.expert) ShowFile(door, "corv0036.dat", 0, 0);

  bool out_of_condoms = false;
  const Money total = WorkTheGirls(visit, out_of_condoms);
  ShowNightTotal(visit, total, out_of_condoms);
  PressEnterPause(door);
  if (!visit.expert) ClearRows(door, kNightArea);

  if (FineStrikes(visit)) return PayFine(visit);
  // The menu screen is still shown; only its values need drawing again.
  return visit.expert ? MenuReturn::Top : MenuReturn::Values;
}

}  // namespace corvanta
