// The thugs' fight: each side starts with 10 power points a thug; a strike hits when its
// roll is not above the striker's power and takes 5 to 9 points; the first side at 0 loses.
#include "actions/covert_fight.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

constexpr int16_t kRed = 4;
constexpr int16_t kAttackerColour = 11;  // light cyan
constexpr int16_t kVictimColour = 14;    // yellow

void BlankField(Door& door, const ScreenPlace& field) {
  ShowText(door, std::string(6, ' '), {.fg = 0, .bg = kRed, .row = field.row, .column = field.column});
}

void ShowValue(Door& door, double value, int16_t fg, const ScreenPlace& field) {
  ShowText(door, NumberText(value), {.fg = fg, .bg = kRed, .row = field.row, .column = field.column});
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
    for (const ScreenPlace* field : {&kFightAttackerPower, &kFightVictimPower, &kFightAttackerRoll,
                                     &kFightVictimRoll, &kFightAttackerStrike, &kFightVictimStrike}) {
      BlankField(door, *field);
    }
    ShowValue(door, attacker_power, kAttackerColour, kFightAttackerPower);
    ShowValue(door, visit.own.Thugs, kAttackerColour, kFightAttackerThugs);
    ShowValue(door, victim_power, kVictimColour, kFightVictimPower);
    ShowValue(door, victim.record.Thugs, kVictimColour, kFightVictimThugs);
  }

  // One side's strike: true when it hit and the other side's power has run out.
  bool Strike(int roll, float power, float& target_power, const ScreenPlace& roll_field,
              const ScreenPlace& strike_field, const ScreenPlace& target_field) {
    Door& door = visit.door;
    BlankField(door, roll_field);
    ShowValue(door, roll, kAttackerColour, roll_field);
    BlankField(door, strike_field);
    if (roll > power) {
      ShowText(door, "MISS!",
               {.fg = kAttackerColour, .bg = kRed, .row = strike_field.row, .column = strike_field.column});
      return false;
    }
    ShowText(door, "HIT!",
             {.fg = kAttackerColour, .bg = kRed, .row = strike_field.row, .column = strike_field.column});
    BlankField(door, target_field);
    target_power -= static_cast<float>(visit.rng.Below(5) + 5);
    ShowValue(door, target_power, kVictimColour, target_field);
    return target_power <= 0;
  }

  enum class Round { kGoOn, kWon, kLost };
  // Both rolls are drawn before either strike; they range wider when both gangs are large.
  Round FightRound() {
    const int range = visit.own.Thugs > 5 && victim.record.Thugs > 5 ? 150 : 100;
    const int attacker_roll = visit.rng.Below(range);
    const int victim_roll = visit.rng.Below(range);
    if (Strike(attacker_roll, attacker_power, victim_power, kFightAttackerRoll, kFightAttackerStrike,
               kFightVictimPower)) {
      return Round::kWon;
    }
    if (Strike(victim_roll, victim_power, attacker_power, kFightVictimRoll, kFightVictimStrike,
               kFightAttackerPower)) {
      return Round::kLost;
    }
    return Round::kGoOn;
  }

  // The fixed thug losses of the outcome, written to the victim's file before any pause.
  bool Settle(float victim_loss, float caller_loss) {
    const bool closed = CloseOnVictim(visit, victim, [&](PlayerRecord& own, PlayerRecord& other) {
      LoseThugs(other.Thugs, victim_loss);
      LoseThugs(own.Thugs, caller_loss);
      return std::vector<std::string>{};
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
    const std::string key = Upper(AskKey(door, kFightKey.row, kFightKey.column));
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
