/*
 * Reads a number in one left-to-right pass and ignores whatever follows the digits: "12abc" gives
 * 12.
 */
#include "door/leading_number.h"

#include <cctype>
#include <limits>

namespace corvanta {

int32_t LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Growth stops at the limit, so a long digit run cannot overflow 64 bits.
    if (value < kLimit) value = value * 10 + (text[i] - '0');
  }
  // Capped before the sign is applied, so "-2147483648" gives -2147483647.
  if (value > kLimit) value = kLimit;
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace corvanta
