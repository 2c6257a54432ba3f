// Operation 1: guess the victim's four-digit vault combination, with a hint after each try,
// and take all the victim's cash on the right guess.
#include <string>
#include <vector>

#include "actions/covert_operations.h"
#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"
#include "services/do_command.h"

namespace corvanta {
namespace {

// Plays a guessing game against a number drawn when the vault opens. CrackVault loops over the
// prompt, the ValidGuess check, the count of tries and the comparison, and each wrong guess
// updates the hint. The loop ends on M or on the right guess, and both go through CloseOnVictim.
// Running out of tries does not end it.
constexpr int16_t kCyan = 3;
constexpr int16_t kTriesRow = kVaultTries.row, kTriesColumn = kVaultTries.column;
constexpr int16_t kMessageRow = kVaultMessage.row, kMessageColumn = kVaultMessage.column;
constexpr int16_t kHintRow = kVaultHint.row;
constexpr int16_t kEntryRow = kVaultGuess.row, kEntryColumn = kVaultGuess.column;
constexpr int16_t kLastGuessRow = kVaultLastGuess.row;
// The last guess is drawn at kEntryColumn and has no column constant of its own, so moving one
// place without the other must stop the build.
static_assert(kVaultLastGuess.column == kVaultGuess.column, "the last guess stands under the entry");

// The guess checker accepts digits only, and at least one.
bool ValidGuess(Visit& visit, const std::string& answer) {
  // DoCommand answers by overwriting ArgWord, so the word is read only after the call.
  CommandArgs args{.ArgWord = "GUESS", .ArgText = Upper(answer)};
  DoCommand(visit, args);
  return args.ArgWord != "BAD";
}

void ShowMessage(Door& door, std::string_view text, int16_t fg) {
  ShowText(door, text, {.fg = fg, .bg = kCyan, .row = kMessageRow, .column = kMessageColumn});
}

// The right guess: the victim's cash, as it is on disk now, moves to the caller.
void TakeTheCash(Visit& visit, Victim& victim) {
  Door& door = visit.door;
  ShowFile(door, "corv0032.dat", 0, 1);
  Money amount;
  const bool taken = CloseOnVictim(visit, victim, [&](PlayerRecord& own, PlayerRecord& r) {
    // Copied before r.Cash is cleared; the other order would add zero to the caller and lose the
    // money. The victim's message and the screen below use this same sum.
    amount = r.Cash;
    r.Cash = Money{};
    own.Cash += amount;
    return std::vector<std::string>{own.Alias + " stole " + PrintNumber(amount.ToDouble()) +
                                    " dollars from you!"};
  });
  if (!taken) {
    HouseNotFound(door);
    return;
  }
  ShowText(door, "You managed to steal " + MoneyText(amount) + "!!",
           {.fg = 15, .row = RowOf(kResultLines, 0), .centre = 1});
  VictimSpeaks(door, victim, RowOf(kResultLines, 2));
  PressEnterPause(door);
}

}  // namespace

void CrackVault(Visit& visit, Victim& victim) {
  Door& door = visit.door;
  ShowFile(door, "corv0039.dat", 0, 1);
  float tries = visit.settings.VaultAttempts;
  // Drawn once, before the loop, so all guesses are measured against the same number.
  const int combination = visit.rng.Below(9999);
  // These hold the latest wrong guess on each side. With 5000 as the combination, guesses of 3000
  // and 7000 give "between 3000 and 7000".
  std::string low = "0";
  std::string high = "9999";
  for (;;) {
    ShowText(door, std::string(5, ' '), {.fg = 14, .bg = kCyan, .row = kEntryRow, .column = kEntryColumn});
    ShowText(door, NumberText(tries), {.fg = 14, .bg = kCyan, .row = kTriesRow, .column = kTriesColumn});
    const std::string answer = Ask(door, {.max_length = 4,
                                          .timeout = kAnswerTimeout,
                                          .answer_fg = 0,
                                          .answer_bg = kCyan,
                                          .return_when_full = 1,
                                          .row = kEntryRow,
                                          .column = kEntryColumn,
                                          .echo = 1});
    // Tested before ValidGuess, which takes digits only and would refuse the letter.
    if (Upper(answer) == "M") {
      if (!CloseOnVictim(visit, victim)) HouseNotFound(door);
      return;
    }
    if (!ValidGuess(visit, answer)) continue;
    // With 3 attempts, the third wrong guess leaves 0 and a fourth entry is answered here without
    // being compared.
    if (tries <= 0) {
      ShowMessage(door, "NO TRIES LEFT!", 4);
      continue;
    }
    ShowText(door, std::string(3, ' '), {.fg = 14, .bg = kCyan, .row = kTriesRow, .column = kTriesColumn});
    // Ten blanks cover "Too High!"; the longer "NO TRIES LEFT!" appears only once no entry can get
    // this far.
    ShowMessage(door, std::string(10, ' '), 14);
    const double guess = NumericValue(answer);
    if (guess < 0) continue;
    tries -= 1;
    ShowText(door, std::string(5, ' '), {.fg = 1, .bg = kCyan, .row = kLastGuessRow, .column = kEntryColumn});
    ShowText(door, answer, {.fg = 1, .bg = kCyan, .row = kLastGuessRow, .column = kEntryColumn});
    if (guess == combination) {
      TakeTheCash(visit, victim);
      return;
    }
    if (guess < combination) {
      ShowMessage(door, "Too Low!", 14);
      low = NumberText(guess);
    } else {
      ShowMessage(door, "Too High!", 14);
      high = NumberText(guess);
    }
    // Blanked first, so a shorter hint leaves no digits of the longer one behind.
    ShowText(door, std::string(43, ' '),
             {.fg = 14, .bg = kCyan, .row = kHintRow, .column = kVaultHint.column});
    ShowText(door, "Number is between " + low + " and " + high,
             {.fg = 4, .bg = kCyan, .row = kHintRow, .column = static_cast<int16_t>(kVaultHint.column + 1)});
  }
}

}  // namespace corvanta
