#include "door/start_up/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "door/text/leading_number.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The blank-separated words of the line.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

// The switches that are plain words, wherever they stand.
struct FlagWord {
  std::string_view word;
  bool CommandLineOptions::*flag;
};
constexpr std::array<FlagWord, 5> kFlagWords = {{
    {"LOCAL", &CommandLineOptions::local},
    {"FD", &CommandLineOptions::fossil},
    {"TELNET", &CommandLineOptions::telnet},
    {"UTF8", &CommandLineOptions::utf8},
    {"RLOGIN", &CommandLineOptions::rlogin},
}};

// The digits of "/5", "*12" after the marker, when the word is exactly that.
std::optional<int16_t> IrqDigits(const std::string& word, char marker) {
  if (word.size() < 2 || word.size() > 3 || word[0] != marker) return std::nullopt;
  int16_t value = 0;
  for (size_t i = 1; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return std::nullopt;
    value = static_cast<int16_t>(value * 10 + (word[i] - '0'));
  }
  return value;
}

}  // namespace

CommandLineOptions ParseCommandLine(std::string_view line, const EnvLookup& env) {
  CommandLineOptions options;
  const std::vector<std::string> words = Words(line);
  if (!words.empty()) options.config_path = words.front();

  std::optional<int16_t> slash_irq, star_irq;
  bool irq_from_environment = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string word = Upper(words[i]);
    for (const FlagWord& f : kFlagWords) {
      if (word == f.word) options.*f.flag = true;
    }
    if (word.starts_with("MEMBER=")) options.member = words[i].substr(7);
    if (i == 0) continue;
    // A BBS that could not expand the variable passes it through, bare or after the marker.
    if (word == "%IRQ%" || word == "/%IRQ%" || word == "*%IRQ%") irq_from_environment = true;
    if (!slash_irq) slash_irq = IrqDigits(word, '/');
    if (!star_irq) star_irq = IrqDigits(word, '*');
  }
  // "/" wins over "*"; the variable wins over both.
  if (slash_irq) {
    options.irq = *slash_irq;
  } else if (star_irq) {
    options.irq = *star_irq;
  }
  if (irq_from_environment) options.irq = static_cast<int16_t>(std::clamp(LeadingNumber(env("IRQ")), 0, 99));
  return options;
}

std::optional<std::string> DashWord(std::string_view line) {
  for (const std::string& word : Words(line)) {
    if (word.starts_with('-')) return word;
  }
  return std::nullopt;
}

}  // namespace corvanta
