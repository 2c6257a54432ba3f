/*
 * Writes coloured text to the sysop's terminal and turns typed lines into checked answers. The
 * text and number questions go through AskLine, which tells Enter alone from a typed answer; the
 * number questions then parse the text and repeat until it fits. The colours last sent are
 * remembered, so Colour writes only on a change.
 */
#include "utility/utility_console.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "door/rendering/ansi_codes.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// The answer as a number the console accepts: an optional sign, digits with an optional
// point, an optional exponent, within the range of a single-precision value.
std::optional<double> ParseNumber(std::string_view text) {
  // from_chars takes no leading plus, so it is dropped here; "+-5" keeps its plus and fails.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // Refuses empty text, trailing characters as in "12abc", and the "inf" and "nan" that from_chars
  // reads; the FLT_MAX limit keeps the later cast to float in range.
  if (error != std::errc() || stop != end || !std::isfinite(value) || std::fabs(value) > FLT_MAX) {
    return std::nullopt;
  }
  return value;
}

// A setting's number as the sysop would type it: 25, 2.5.
std::string ShownNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

}  // namespace

void UtilityConsole::ClearScreen() { console_.Write("\x1b[2J\x1b[H"); }

void UtilityConsole::Colour(int16_t fg, int16_t bg) {
  if (fg == fg_ && bg == bg_) return;
  fg_ = fg;
  bg_ = bg;
  // The same ANSI colours as the door shows the caller.
  console_.Write(ColourCode(true, fg, bg));
}

void UtilityConsole::Line(std::string_view text) { console_.Write(std::string(text) + "\r\n"); }

void UtilityConsole::EmptyLines(int count) {
  for (int i = 0; i < count; ++i) Line();
}

void UtilityConsole::ResetColours() {
  console_.Write("\x1b[0m");
  // No real colour is -1, so the next Colour call writes its code again.
  fg_ = bg_ = -1;
}

std::optional<std::string> UtilityConsole::AskLine(std::string_view prompt, std::string_view current) {
  console_.Write(prompt);
  if (!current.empty()) console_.Write("[" + std::string(current) + "] ");
  std::string typed;
  if (!console_.ReadLine(typed)) throw InputEnded{};
  std::string answer = Trim(typed);
  if (answer.empty()) return std::nullopt;
  // Trimming came first, so blanks inside the quotes stay; a lone quote mark is kept as text.
  if (answer.size() >= 2 && answer.front() == '"' && answer.back() == '"')
    answer = answer.substr(1, answer.size() - 2);
  return answer;
}

std::string UtilityConsole::AskText(std::string_view prompt, std::string_view current) {
  return AskLine(prompt, current).value_or(std::string(current));
}

float UtilityConsole::AskNumber(std::string_view prompt, std::optional<float> current) {
  for (;;) {
    std::optional<std::string> typed = AskLine(prompt, current ? ShownNumber(*current) : "");
    // Returns the stored value, not the shown text, which %g cuts to six significant digits.
    // Without a current value, Enter parses as empty text and is asked again.
    if (!typed && current) return *current;
    std::optional<double> value = ParseNumber(typed.value_or(""));
    if (value) return static_cast<float>(*value);
    Redo();
  }
}

int16_t UtilityConsole::AskWholeNumber(std::string_view prompt, std::optional<int16_t> current) {
  for (;;) {
    std::optional<std::string> typed = AskLine(prompt, current ? std::to_string(*current) : "");
    if (!typed && current) return *current;
    std::optional<double> value = ParseNumber(typed.value_or(""));
    if (value) {
      // Halves go to the even neighbour, as the console's integer input rounds them.
      double whole = std::nearbyint(*value);
      // Tested after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and is
      // asked again.
      if (whole >= INT16_MIN && whole <= INT16_MAX) return static_cast<int16_t>(whole);
    }
    Redo();
  }
}

void UtilityConsole::AskEnter(std::string_view prompt) {
  console_.Write(prompt);
  std::string typed;
  if (!console_.ReadLine(typed)) throw InputEnded{};
}

void UtilityConsole::Refuse(std::string_view why) { Line(why); }

void UtilityConsole::Redo() { Line("?Redo from start"); }

}  // namespace corvanta
