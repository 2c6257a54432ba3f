// CHECKNAME and GUESS: checks of typed text that answer "BAD" or the empty text.
#include "door/text/text.h"
#include "services/commands.h"

namespace corvanta {
namespace {

// Alias characters: the capitals A to Z and the blank.
bool IsLetterOrBlank(char c) { return (c >= 'A' && c <= 'Z') || c == ' '; }
// Combination characters: the digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "BAD" when a character is not allowed or nothing but blanks was typed, else empty.
void CheckText(CommandArgs& args, bool (*allowed)(char)) {
  for (char c : args.ArgText) {
    if (!allowed(c)) {
      args.ArgWord = "BAD";
      return;
    }
  }
  args.ArgWord = Trim(args.ArgText).empty() ? "BAD" : "";
}

}  // namespace

void RunCheckName(Visit&, CommandArgs& args) { CheckText(args, IsLetterOrBlank); }

void RunGuess(Visit&, CommandArgs& args) { CheckText(args, IsDigit); }

}  // namespace corvanta
