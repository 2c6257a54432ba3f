// UPGRADE: buying the next house level; the price per level grows with the level.
#include <array>
#include <cmath>

#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"
#include "services/commands.h"

namespace corvanta {
namespace {

constexpr float kHighestLevel = 100;

struct LevelFactor {
  float above;  // the factor applies to levels above this one
  int64_t factor;
};
// Dollars per level for the next level, by the current level; below 41 it is 5000.
constexpr std::array<LevelFactor, 6> kFactors = {
    {{90, 30000}, {80, 25000}, {70, 20000}, {60, 15000}, {50, 10000}, {40, 7500}}};
constexpr int64_t kLowestFactor = 5000;

// The whole part of the level times its factor.
Money NextLevelPrice(float level) {
  int64_t factor = kLowestFactor;
  for (const LevelFactor& f : kFactors) {
    if (level > f.above) {
      factor = f.factor;
      break;
    }
  }
  return Money::FromDouble(std::floor(static_cast<double>(level) * static_cast<double>(factor)));
}

}  // namespace

void RunUpgrade(Visit& visit, CommandArgs& args) {
  Door& door = visit.door;
  const float level = args.ArgNumber;
  ShowFile(door, "corv0005.dat", 0, 1);
  ClearToEndOfLine(door, kUpgradeCash.row, kUpgradeCash.column);
  // Without the picture's padding, so the amount ends before the right margin.
  ShowText(door, MoneyTextTrimmed(args.ArgMoney),
           {.fg = 7, .row = kUpgradeCash.row, .column = kUpgradeCash.column});
  ShowText(door, NumberText(level),
           {.fg = 15, .bg = 5, .row = kUpgradeLevel.row, .column = kUpgradeLevel.column});

  // Level 100 is the top; a level above it (never sold here) is not raised further.
  if (level >= kHighestLevel) {
    ShowText(door, "You're at your ^MAX^ level!",
             {.row = kUpgradeResult.row, .column = kUpgradeResult.column, .markup = 1});
    PressEnterPause(door);
    return;
  }
  const Money price = NextLevelPrice(level);
  ShowText(door, MoneyText(price), {.fg = 7, .row = kUpgradePrice.row, .column = kUpgradePrice.column});
  if (args.ArgMoney < price) {
    ShowText(door, "Not enough ^CASH^ for next level!",
             {.row = kUpgradeQuestion.row, .column = kUpgradeQuestion.column, .markup = 1});
    PressEnterPause(door);
    return;
  }
  ShowText(door, "Pay for next level? (^Y^/^N^) ",
           {.row = kUpgradeQuestion.row, .column = kUpgradeQuestion.column, .markup = 1});
  for (;;) {
    const std::string key = Upper(AskKey(door, kUpgradeKey.row, kUpgradeKey.column));
    if (key == "N") return;
    if (key == "Y") break;
  }
  CommandArgs wanted = args;
  wanted.ArgMoney2 = Money{};
  wanted.ArgMoney -= price;
  wanted.ArgNumber += 1;
  if (!CommitPurchase(args, wanted)) {
    // The house was robbed or rebuilt on another node while the caller made up his mind.
    ShowText(door, "Your house has changed meanwhile: nothing was bought.",
             {.row = kUpgradeResult.row, .column = kUpgradeResult.column});
    PressEnterPause(door);
    return;
  }
  ShowText(door, "Your house has been `INCREASED`!",
           {.row = kUpgradeResult.row, .column = kUpgradeResult.column, .markup = 1});
  PressEnterPause(door);
}

}  // namespace corvanta
