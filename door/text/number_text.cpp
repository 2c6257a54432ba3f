#include "door/text/number_text.h"

#include <cmath>
#include <cstdio>

namespace corvanta {

std::string NumberText(double value) {
  char buf[40];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    // Whole numbers print every digit (a record number or a score is not rounded away).
    std::snprintf(buf, sizeof buf, "%.0f", value == 0 ? 0.0 : value);
  } else {
    // Fractions print as a single-precision BASIC value: seven significant digits,
    // exponent form only for very large or very small values.
    std::snprintf(buf, sizeof buf, "%.7G", value);
  }
  std::string digits = buf;
  const bool negative = digits[0] == '-';
  if (negative) digits.erase(0, 1);
  // BASIC drops the zero before the point: 0.5 prints as ".5".
  if (digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  return (negative ? "-" : " ") + digits;
}

std::string PrintNumber(double value) { return NumberText(value) + " "; }

}  // namespace corvanta
