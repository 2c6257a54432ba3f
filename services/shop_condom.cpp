// CONDOM: the condom shop, four packs at the day's prices.
#include <array>
#include <optional>

#include "core/records/game_file_names.h"
#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "core/records/value_line.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"
#include "services/commands.h"

namespace corvanta {
namespace {

struct Pack {
  float size;
  int16_t row;
  int16_t column;
};
// The packs of keys 1 to 4, and where the screen shows their prices.
constexpr std::array<Pack, 4> kPacks = {{{10, kCondomPack1.row, kCondomPack1.column},
                                         {25, kCondomPack2.row, kCondomPack2.column},
                                         {50, kCondomPack3.row, kCondomPack3.column},
                                         {100, kCondomPack4.row, kCondomPack4.column}}};

using Prices = std::array<Money, 4>;

// The day's prices from condom.pri, or nothing when the file is missing or damaged.
std::optional<Prices> ReadPrices(Visit& visit) {
  try {
    ValueReader in = ValueReader::FromFile(game_file::kCondomPrices);
    Prices prices;
    for (Money& price : prices) {
      price = in.Currency();
      // A negative price would pay the player for buying.
      if (price < Money{}) throw GameFileError(std::string(game_file::kCondomPrices) + ": a negative price");
    }
    return prices;
  } catch (const GameFileError& e) {
    visit.Log("     Game file error: " + std::string(e.what()));
    return std::nullopt;
  }
}

// The cash, the condoms held and the day's four prices.
void DrawNumbers(Door& door, const CommandArgs& args, const Prices& prices) {
  ClearToEndOfLine(door, kCondomCash.row, kCondomCash.column);
  ShowText(door, MoneyText(args.ArgMoney), {.row = kCondomCash.row, .column = kCondomCash.column});
  ClearToEndOfLine(door, kCondomsOnHand.row, kCondomsOnHand.column);
  ShowText(door, NumberText(args.ArgNumber), {.row = kCondomsOnHand.row, .column = kCondomsOnHand.column});
  for (size_t i = 0; i < kPacks.size(); ++i) {
    ShowText(door, MoneyText(prices[i]), {.row = kPacks[i].row, .column = kPacks[i].column});
  }
}

}  // namespace

void RunCondom(Visit& visit, CommandArgs& args) {
  Door& door = visit.door;
  const std::optional<Prices> prices = ReadPrices(visit);
  if (!prices) {
    ShowText(door, "The condom shop is closed today.", {.row = kCondomsClosed.row, .centre = 1});
    Delay(door, 3);
    ClearToEndOfLine(door, kCondomsClosed.row, kCondomsClosed.column);
    return;
  }
  ShowFile(door, "corv0009.dat", 0, 1);
  for (;;) {
    DrawNumbers(door, args, *prices);
    // Keys that buy nothing are read again without redrawing the numbers.
    for (;;) {
      const std::string key = AskKey(door, kCondomKey.row, kCondomKey.column);
      if (Upper(key) == "M") return;
      const double choice = NumericValue(key);
      if (choice >= 1 && choice <= 4) {
        const size_t pack = static_cast<size_t>(choice) - 1;
        if (args.ArgMoney >= (*prices)[pack]) {
          CommandArgs wanted = args;
          wanted.ArgMoney -= (*prices)[pack];
          wanted.ArgNumber += kPacks[pack].size;
          CommitPurchase(args, wanted);
        }
        break;
      }
    }
  }
}

}  // namespace corvanta
