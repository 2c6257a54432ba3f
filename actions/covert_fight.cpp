// The thugs' fight: each side starts with 10 power points a thug; a strike hits when its
// roll is not above the striker's power and takes 5 to 9 points; the first side at 0 loses.
#include "actions/covert_fight.h"

#include <algorithm>
#include <string>

#include "core/records/game_prompt.h"
#include "door/input.h"
#include "door/number_text.h"
#include "door/output.h"
#include "door/screen_file.h"
#include "door/text.h"

namespace corvanta {
namespace {

constexpr int16_t kValueColumn = 68;
constexpr int16_t kRed = 4;
constexpr int16_t kAttackerColour = 11;  // light cyan
constexpr int16_t kVictimColour = 14;    // yellow

// The rows of the fight screen's value fields.
constexpr int16_t kAttackerPowerRow = 3, kAttackerThugsRow = 4;
constexpr int16_t kVictimPowerRow = 6, kVictimThugsRow = 7;
constexpr int16_t kAttackerRollRow = 9, kVictimRollRow = 10;
constexpr int16_t kAttackerStrikeRow = 12, kVictimStrikeRow = 13;

void BlankField(Door& door, int16_t row) {
  ShowText(door, std::string(6, ' '), {.fg = 0, .bg = kRed, .row = row, .column = kValueColumn});
}

void ShowValue(Door& door, double value, int16_t fg, int16_t row) {
  ShowText(door, NumberText(value), {.fg = fg, .bg = kRed, .row = row, .column = kValueColumn});
}

// Lower a thug count by `loss`, never below 0.
void LoseThugs(float& thugs, float loss) {
  if (thugs > 0) thugs = std::max(0.0f, thugs - loss);
}

struct Fight {
  Visit& visit;
  Victim& victim;
  float attacker_power = 0;
  float victim_power = 0;

  void DrawScreen() {
    Door& door = visit.door;
    ShowFile(door, visit.rng.Below(100) <= 50 ? "corv0030.dat" : "corv0031.dat", 0, 1);
    attacker_power = 10 * visit.own.Thugs;
    victim_power = 10 * victim.record.Thugs;
    for (int16_t row : {kAttackerPowerRow, kVictimPowerRow, kAttackerRollRow, kVictimRollRow,
                        kAttackerStrikeRow, kVictimStrikeRow}) {
      BlankField(door, row);
    }
    ShowValue(door, attacker_power, kAttackerColour, kAttackerPowerRow);
    ShowValue(door, visit.own.Thugs, kAttackerColour, kAttackerThugsRow);
    ShowValue(door, victim_power, kVictimColour, kVictimPowerRow);
    ShowValue(door, victim.record.Thugs, kVictimColour, kVictimThugsRow);
  }

  // One side's strike: true when it hit and the other side's power has run out.
  bool Strike(int roll, float power, float& target_power, int16_t roll_row, int16_t strike_row,
              int16_t target_row) {
    Door& door = visit.door;
    BlankField(door, roll_row);
    ShowValue(door, roll, kAttackerColour, roll_row);
    BlankField(door, strike_row);
    if (roll > power) {
      ShowText(door, "MISS!", {.fg = kAttackerColour, .bg = kRed, .row = strike_row, .column = kValueColumn});
      return false;
    }
    ShowText(door, "HIT!", {.fg = kAttackerColour, .bg = kRed, .row = strike_row, .column = kValueColumn});
    BlankField(door, target_row);
    target_power -= static_cast<float>(visit.rng.Below(5) + 5);
    ShowValue(door, target_power, kVictimColour, target_row);
    return target_power <= 0;
  }

  enum class Round { kGoOn, kWon, kLost };
  // Both rolls are drawn before either strike; they range wider when both gangs are large.
  Round FightRound() {
    const int range = visit.own.Thugs > 5 && victim.record.Thugs > 5 ? 150 : 100;
    const int attacker_roll = visit.rng.Below(range);
    const int victim_roll = visit.rng.Below(range);
    if (Strike(attacker_roll, attacker_power, victim_power, kAttackerRollRow, kAttackerStrikeRow,
               kVictimPowerRow)) {
      return Round::kWon;
    }
    if (Strike(victim_roll, victim_power, attacker_power, kVictimRollRow, kVictimStrikeRow,
               kAttackerPowerRow)) {
      return Round::kLost;
    }
    return Round::kGoOn;
  }

  // The fixed thug losses of the outcome, written to the victim's file before any pause.
  bool Settle(float victim_loss, float caller_loss) {
    const bool closed = CloseOnVictim(visit, victim, [&](PlayerRecord& own, PlayerRecord& other) {
      LoseThugs(other.Thugs, victim_loss);
      LoseThugs(own.Thugs, caller_loss);
    });
    if (!closed) HouseNotFound(visit.door);
    return closed;
  }
};

}  // namespace

bool FightThugs(Visit& visit, Victim& victim) {
  Door& door = visit.door;
  Fight fight{visit, victim};
  fight.DrawScreen();
  for (;;) {
    const std::string key = Upper(AskKey(door));
    if (key == "R") {
      // A retreat costs the covert action but no thugs.
      if (!CloseOnVictim(visit, victim)) HouseNotFound(door);
      return false;
    }
    if (key != "A") continue;
    switch (fight.FightRound()) {
      case Fight::Round::kGoOn: break;
      case Fight::Round::kWon:
        if (!fight.Settle(2, 1)) return false;
        ShowFile(door, "corv0037.dat", 0, 0);
        PressEnterPause(door);
        return true;
      case Fight::Round::kLost:
        if (!fight.Settle(1, 2)) return false;
        ShowFile(door, "corv0038.dat", 0, 0);
        PressEnterPause(door);
        return false;
    }
  }
}

}  // namespace corvanta
