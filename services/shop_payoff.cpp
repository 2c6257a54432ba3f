// PAYOFF: paying money into the house's payoff account.
#include <cmath>

#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"
#include "services/commands.h"

namespace corvanta {
namespace {

// The cash, the level and what has been paid so far.
void DrawNumbers(Door& door, const CommandArgs& args) {
  ShowText(door, MoneyText(args.ArgMoney), {.row = kPayoffCash.row, .column = kPayoffCash.column});
  ShowText(door, NumberText(args.ArgNumber), {.row = kPayoffLevel.row, .column = kPayoffLevel.column});
  ShowText(door, MoneyText(args.ArgMoney2), {.row = kPayoffPaid.row, .column = kPayoffPaid.column});
}

// The typed amount in whole dollars; text that is no number counts as 0.
Money TypedAmount(const std::string& typed) {
  // FromDouble stops at the ends of the currency type, so no amount can overflow it.
  return Money::FromDouble(std::floor(NumericValue(typed)));
}

}  // namespace

void RunPayoff(Visit& visit, CommandArgs& args) {
  Door& door = visit.door;
  ShowFile(door, "corv0018.dat", 0, 1);
  for (;;) {
    DrawNumbers(door, args);
    std::string key;
    Money amount;
    // Until a key other than P, or P with an amount above 0.
    for (;;) {
      // The answer's cells, after the 15 characters of "Amount to Pay: ".
      ShowText(door, std::string(12, ' '),
               {.row = kPayoffAmount.row, .column = static_cast<int16_t>(kPayoffAmount.column + 15)});
      key = Upper(AskKey(door, kPayoffKey.row, kPayoffKey.column));
      if (key != "P") break;
      amount = TypedAmount(Ask(door, {.max_length = 10,
                                      .timeout = kAnswerTimeout,
                                      .answer_fg = 10,
                                      .return_when_full = 1,
                                      .prompt = "Amount to Pay^:^ ",
                                      .row = kPayoffAmount.row,
                                      .column = kPayoffAmount.column,
                                      .echo = 1}));
      if (amount > Money{}) break;
    }
    if (key == "M") return;
    if (key != "P") continue;
    if (args.ArgMoney >= amount) {
      CommandArgs wanted = args;
      wanted.ArgMoney2 += amount;
      wanted.ArgMoney -= amount;
      CommitPurchase(args, wanted);
    }
    ShowText(door, std::string(17, ' '), {.row = kPayoffPaid.row, .column = kPayoffPaid.column});
    ShowText(door, std::string(26, ' '), {.row = kPayoffAmount.row, .column = kPayoffAmount.column});
    ShowText(door, std::string(20, ' '), {.row = kPayoffCash.row, .column = kPayoffCash.column});
  }
}

}  // namespace corvanta
