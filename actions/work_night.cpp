// N: a working night. Every girl works once, uses a condom if there is one, may catch a
// disease without, and the house may be fined when its payoff account falls short.
#include <cmath>

#include "actions/action_screen.h"
#include "actions/actions.h"
#include "core/records/own_record.h"
#include "core/records/screen_places.h"
#include "core/records/visit.h"
#include "door/ending/exit_door.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"

namespace corvanta {
namespace {

// What one girl brings in tonight, in whole dollars.
Money Takings(Random& rng, const PlayerRecord& house, const GirlSlot& girl) {
  Money takings = Money::FromDouble(static_cast<double>(girl.GirlWorth) * girl.GirlRating);
  takings = Money::FromDouble(takings.ToDouble() * (house.Level / 2.0));
  // INT(takings x f) with f = (RND x 25 + 76) / 100, a luck factor of 0.76 up to 1.01;
  // dividing last keeps a whole-dollar product whole in binary arithmetic.
  const double luck = rng.Next() * 25 + 76;
  takings = Money::FromDouble(std::floor(takings.ToDouble() * luck / 100));
  // A diseased girl earns half, rounded down.
  if (girl.GirlDiseased != "N") takings = Money::FromDouble(takings.ToDouble() / 2);
  return Money::FromDouble(std::floor(takings.ToDouble()));
}

// One condom per girl while they last; the girl who uses the last one and every girl
// after her run the risk of a disease. Returns true when she worked without a spare.
bool UseCondom(Random& rng, PlayerRecord& house, GirlSlot& girl) {
  if (house.Condoms > 0) house.Condoms -= 1;
  if (house.Condoms != 0) return false;
  if (rng.Below(100) <= 5) girl.GirlDiseased = "Y";
  return true;
}

// Everything a night decides, before any of it is shown.
struct Night {
  Money total;
  bool out_of_condoms = false;
  bool fined = false;
  Money fine;
  bool wiped_out = false;
};

// Every girl works once, in slot order.
void WorkTheGirls(Random& rng, PlayerRecord& house, Night& night) {
  for (GirlSlot& girl : house.Girls) {
    if (girl.IsEmpty()) continue;
    const Money takings = Takings(rng, house, girl);
    house.Cash += takings;
    girl.GirlEarned += takings;
    night.total += takings;
    if (UseCondom(rng, house, girl)) night.out_of_condoms = true;
  }
}

// The police call at a house that paid too little protection for its level, 6 times in 100.
bool FineStrikes(Random& rng, const PlayerRecord& house, int payoff_rate) {
  const int draw = rng.Below(100);
  const Money protection = Money::FromDouble(static_cast<double>(house.Level) * payoff_rate);
  return draw <= 5 && house.OpenSlots < 10 && protection > house.PaidOff;
}

// 50 to 149 dollars for each girl of the house, times the level.
Money Fine(Random& rng, const PlayerRecord& house) {
  const int girls = static_cast<int>(10 - house.OpenSlots);
  int64_t fine = 0;
  for (int i = 0; i < girls; ++i) fine += rng.Below(100) + 50;
  return Money::FromDouble(std::floor(static_cast<double>(fine) * house.Level));
}

// The whole night on the house as it is now: the takings, the diseases and the fine, drawn
// in the order the screens show them. A house that cannot pay the fine is wiped out.
void WorkTheNight(Random& rng, PlayerRecord& house, int payoff_rate, Night& night) {
  house.DaysLeft -= 1;
  WorkTheGirls(rng, house, night);
  night.fined = FineStrikes(rng, house, payoff_rate);
  if (!night.fined) return;
  night.fine = Fine(rng, house);
  if (house.Cash < night.fine) {
    night.wiped_out = true;
    house.RestartFlag = "Y";
  } else {
    house.Cash -= night.fine;
  }
}

void ShowNightTotal(Visit& visit, const Night& night) {
  Door& door = visit.door;
  if (visit.expert) {
    ShowText(door, "`M`oney `M`ade: " + MoneyText(night.total),
             {.fg = 15, .row = 3, .centre = 1, .markup = 1});
    return;
  }
  ShowText(door, MoneyText(night.total),
           {.fg = 14, .bg = 1, .row = kNightTakings.row, .column = kNightTakings.column});
  if (night.out_of_condoms) {
    ShowText(door, "OUT OF CONDOMS!",
             {.fg = 12,
              .bg = 1,
              .blink = 1,
              .bell = 1,
              .row = kNightNoCondoms.row,
              .column = kNightNoCondoms.column});
  }
}

// The fine, already paid or already the end of the house: shown, then the visit goes on
// or ends.
MenuReturn ShowFine(Visit& visit, const Night& night) {
  Door& door = visit.door;
  ShowFile(door, "corv0006.dat", 0, 1);
  Delay(door, 3);
  ShowFile(door, "corv0007.dat", 0, 1);
  ShowText(door, MoneyText(night.fine), {.fg = 15, .row = kFineAmount.row, .column = kFineAmount.column});
  if (night.wiped_out) {
    Delay(door, 4);
    ShowFile(door, "corv0008.dat", 0, 1);
    PressEnterPause(door);
    ClearScreen(door);
    visit.LogEnd("the house was wiped out by a fine");
    ExitDoor(door, "Y");
  }
  PressEnterPause(door);
  return MenuReturn::Top;
}

// The refusals of a night that cannot be worked; true when one was shown.
bool RefuseNight(Visit& visit) {
  Door& door = visit.door;
  if (visit.own.DaysLeft <= 0) {
    ShowFile(door, "corv0026.dat", 0, 0);
    Delay(door, 3);
    ClearRows(door, kNoDaysArea);
    return true;
  }
  if (visit.own.OpenSlots == 10) {
    FlashRefusal(door, "Get some ^GIRLS^ first!", kNoGirlsRefusal.row, true);
    return true;
  }
  return false;
}

}  // namespace

MenuReturn WorkNight(Visit& visit) {
  Door& door = visit.door;
  if (RefuseNight(visit)) return MenuReturn::Prompt;
  // Decided and written before the first screen of the night, so a caller who hangs up at
  // any of its pauses keeps the takings and the fine, and a wiped-out house stays wiped out.
  Night night;
  const bool worked = ChangeOwn(visit, [&](PlayerRecord& house) {
    if (house.DaysLeft <= 0 || house.OpenSlots == 10) return false;
    night = Night{};
    WorkTheNight(visit.rng, house, visit.payoff_rate, night);
    return true;
  });
  // Another node of the same house used the last day or lost the last girl meanwhile.
  if (!worked) {
    RefuseNight(visit);
    return MenuReturn::Prompt;
  }
  if (!visit.expert) ShowFile(door, "corv0036.dat", 0, 0);
  ShowNightTotal(visit, night);
  PressEnterPause(door);
  if (!visit.expert) ClearRows(door, kNightArea);

  if (night.fined) return ShowFine(visit, night);
  // The menu screen is still shown; only its values need drawing again.
  return visit.expert ? MenuReturn::Top : MenuReturn::Values;
}

}  // namespace corvanta
