/*
 * Parses a signed decimal prefix in 64 bits, ignoring what follows the digits, then clamps it to
 * 32.
 */
#include "door/text/leading_number.h"

#include <algorithm>
#include <limits>

namespace corvanta {

std::optional<int64_t> NumberAtStart(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    int digit = text[i] - '0';
    // Tested before multiplying, because signed overflow is undefined; once at the limit, value
    // stays there through further digits.
    value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
  }
  // Negation cannot overflow, as value never exceeds kLimit.
  return negative ? -value : value;
}

int32_t LeadingNumber(std::string_view text) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // "3000000000" gives 2147483647.
  return static_cast<int32_t>(std::clamp(NumberAtStart(text).value_or(0), kMin, kMax));
}

}  // namespace corvanta
