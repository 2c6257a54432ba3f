// The utility's console: coloured lines out, typed answers in, as the sysop's terminal shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/local_console.h"

namespace corvanta {

// The sysop's input has ended (closed terminal, end of a piped script): the utility stops.
struct InputEnded {};

class UtilityConsole {
 public:
  explicit UtilityConsole(LocalConsole& console) : console_(console) {}

  void ClearScreen();
  // The colour of what follows, foreground 0-15 on background 0-7; it stays until changed.
  void Colour(int16_t fg, int16_t bg = 0);
  // The text and a line end.
  void Line(std::string_view text = "");
  void EmptyLines(int count);
  // Leave the terminal in its own colours.
  void ResetColours();

  // Each Ask shows the prompt as it is and throws InputEnded when input ends.
  // A text answer: leading blanks dropped, ended at a comma unless typed in quotes.
  std::string AskText(std::string_view prompt);
  // A number; anything else is asked for again.
  float AskNumber(std::string_view prompt);
  // A whole number of 16 bits, rounded as the console rounds; anything else is asked again.
  int16_t AskWholeNumber(std::string_view prompt);
  // Wait for Enter; whatever was typed before it is ignored.
  void AskEnter(std::string_view prompt);

 private:
  void Redo();

  LocalConsole& console_;
  int16_t fg_ = -1;
  int16_t bg_ = -1;
};

}  // namespace corvanta
