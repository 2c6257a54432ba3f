/*
 * Cuts one answer out of a typed line, by quotes or else by comma.
 */
#include "core/records/console_answer.h"

namespace corvanta {

std::string ConsoleAnswer(const std::string& typed) {
  size_t start = typed.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  if (typed[start] == '"') {
    size_t close = typed.find('"', start + 1);
    // An unclosed quote takes the rest of the line, commas and trailing blanks included.
    return typed.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
  }
  std::string answer = typed.substr(start, typed.find(',', start) - start);
  while (!answer.empty() && answer.back() == ' ') answer.pop_back();
  return answer;
}

}  // namespace corvanta
