// The utility's console: coloured lines out, typed answers in, as the sysop's terminal shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/transport/local_console.h"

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

  // Each Ask shows the prompt as it is, then the current value in brackets when there is one
  // (Enter keeps it), and throws InputEnded when input ends.
  // A text answer is the whole line less its outer blanks, a comma included: the files keep
  // it whole. Typed in double quotes, the quotes go ("" is an empty answer).
  std::string AskText(std::string_view prompt, std::string_view current = {});
  // A number; anything else is asked for again.
  float AskNumber(std::string_view prompt, std::optional<float> current = std::nullopt);
  // A whole number of 16 bits, rounded as the console rounds; anything else is asked again.
  int16_t AskWholeNumber(std::string_view prompt, std::optional<int16_t> current = std::nullopt);
  // Wait for Enter; whatever was typed before it is ignored.
  void AskEnter(std::string_view prompt);
  // Why the answer cannot be taken; the question is then asked again.
  void Refuse(std::string_view why);

 private:
  void Redo();
  // The typed line, or nothing when Enter alone was typed.
  std::optional<std::string> AskLine(std::string_view prompt, std::string_view current);

  LocalConsole& console_;
  int16_t fg_ = -1;
  int16_t bg_ = -1;
};

}  // namespace corvanta
