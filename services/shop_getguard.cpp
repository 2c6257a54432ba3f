// GETGUARD: hiring thugs at 1000 each, up to ten.
#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"
#include "services/commands.h"

namespace corvanta {
namespace {

constexpr Money kThugPrice = Money::Dollars(1000);

// The cash and the thugs, over blanked fields.
void DrawNumbers(Door& door, const CommandArgs& args) {
  // Blanks go out before the numbers, since drawn afterwards they would wipe them; they clear
  // digits that a shorter new amount would not cover.
  ShowText(door, std::string(6, ' '), {.row = kThugsHired.row, .column = kThugsHired.column});
  ShowText(door, std::string(20, ' '), {.row = kThugsCash.row, .column = kThugsCash.column});
  ShowText(door, MoneyText(args.ArgMoney), {.row = kThugsCash.row, .column = kThugsCash.column});
  ShowText(door, NumberText(args.ArgNumber), {.row = kThugsHired.row, .column = kThugsHired.column});
}

}  // namespace

// Loops until M; any other key, even a refused B, leads back to a redraw from args.
void RunGetGuard(Visit& visit, CommandArgs& args) {
  Door& door = visit.door;
  ShowFile(door, "corv0017.dat", 0, 1);
  for (;;) {
    DrawNumbers(door, args);
    const std::string key = Upper(AskKey(door, kThugsKey.row, kThugsKey.column));
    if (key == "M") return;
    // Exactly 1000 in cash is enough and leaves 0; the count is tested before the increment, so a
    // purchase can reach kMostThugs but not pass it.
    if (key == "B" && args.ArgMoney >= kThugPrice && args.ArgNumber < kMostThugs) {
      // Payment and thug change together on a copy, so CommitPurchase receives both the old and
      // the wanted values.
      CommandArgs wanted = args;
      wanted.ArgMoney -= kThugPrice;
      wanted.ArgNumber += 1;
      CommitPurchase(args, wanted);
    }
  }
}

}  // namespace corvanta
