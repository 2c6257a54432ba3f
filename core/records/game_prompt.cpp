#include "core/records/game_prompt.h"

#include <cmath>
#include <limits>

#include "door/ending/exit_door.h"

namespace corvanta {

std::string Ask(Door& door, const PromptOptions& options) {
  PromptInput(door, options);
  // The prompt's own time ran out ("-1"), and every game prompt then says goodbye. The flag,
  // not the text, tells it: a caller who types -1 has only typed an answer.
  if (door.state.PromptTimedOut) ExitDoor(door, "Y", VisitEnd::TimedOut);
  return door.state.Answer;
}

std::string AskKey(Door& door, int16_t row, int16_t column, int32_t timeout) {
  PromptOptions options;
  options.max_length = 1;
  options.timeout = timeout;
  options.return_when_full = 1;
  options.row = row;
  options.column = column;
  options.echo = 0;
  return Ask(door, options);
}

double NumericValue(const std::string& text) {
  size_t p = text.find_first_not_of(' ');
  if (p == std::string::npos) return 0;
  bool negative = false;
  if (text[p] == '+' || text[p] == '-') negative = text[p++] == '-';
  double value = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) value = value * 10 + (text[p] - '0');
  if (p < text.size() && text[p] == '.') {
    double place = 0.1;
    for (++p; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, place /= 10) {
      value += (text[p] - '0') * place;
    }
  }
  return negative ? -value : value;
}

int RoundedValue(const std::string& text) {
  // The game's integer conversion rounds halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
  double rounded = std::nearbyint(NumericValue(text));
  if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

}  // namespace corvanta
