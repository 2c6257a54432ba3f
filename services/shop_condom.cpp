// CONDOM: the condom shop, four packs at the day's prices.
#include <array>
#include <optional>

#include "core/records/game_file_names.h"
#include "core/records/game_prompt.h"
#include "core/records/value_line.h"
#include "door/number_text.h"
#include "door/output.h"
#include "door/screen_file.h"
#include "door/text.h"
#include "services/commands.h"

namespace corvanta {
namespace {

struct Pack {
  float size;
  int16_t row;
  int16_t column;
};
// The packs of keys 1 to 4, and where the screen shows their prices.
constexpr std::array<Pack, 4> kPacks = {{{10, 6, 52}, {25, 7, 52}, {50, 8, 52}, {100, 9, 53}}};

using Prices = std::array<Money, 4>;

// The day's prices from condom.pri, or nothing when the file is missing or damaged.
std::optional<Prices> ReadPrices(Visit& visit) {
  try {
    ValueReader in = ValueReader::FromFile(game_file::kCondomPrices);
    Prices prices;
    for (Money& price : prices) {
      price = in.Currency();
      // A negative price would pay the player for buying.
      if (price < Money{}) throw GameFileError("condom.pri: a negative price");
    }
    return prices;
  } catch (const GameFileError& e) {
    visit.Log("     Game file error: " + std::string(e.what()));
    return std::nullopt;
  }
}

// The cash, the condoms held and the day's four prices.
void DrawNumbers(Door& door, const CommandArgs& args, const Prices& prices) {
  ClearToEndOfLine(door, 13, 54);
  ShowText(door, MoneyText(args.ArgMoney), {.row = 13, .column = 54});
  ClearToEndOfLine(door, 12, 54);
  ShowText(door, NumberText(args.ArgNumber), {.row = 12, .column = 54});
  for (size_t i = 0; i < kPacks.size(); ++i) {
    ShowText(door, MoneyText(prices[i]), {.row = kPacks[i].row, .column = kPacks[i].column});
  }
}

}  // namespace

void RunCondom(Visit& visit, CommandArgs& args) {
  Door& door = visit.door;
  const std::optional<Prices> prices = ReadPrices(visit);
  if (!prices) {
    ShowText(door, "The condom shop is closed today.", {.row = 20, .centre = 1});
    Delay(door, 3);
    ClearToEndOfLine(door, 20, 1);
    return;
  }
  ShowFile(door, "corv0009.dat", 0, 1);
  for (;;) {
    DrawNumbers(door, args, *prices);
    // Keys that buy nothing are read again without redrawing the numbers.
    for (;;) {
      const std::string key = AskKey(door);
      if (Upper(key) == "M") return;
      const double choice = NumericValue(key);
      if (choice >= 1 && choice <= 4) {
        const size_t pack = static_cast<size_t>(choice) - 1;
        if (args.ArgMoney >= (*prices)[pack]) {
          args.ArgMoney -= (*prices)[pack];
          args.ArgNumber += kPacks[pack].size;
        }
        break;
      }
    }
  }
}

}  // namespace corvanta
