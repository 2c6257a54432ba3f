#include "core/records/money.h"

#include <cmath>
#include <limits>

namespace corvanta {

namespace {

// Digits of a non-negative whole number with commas between groups of three.
std::string WithCommas(uint64_t whole) {
  std::string digits = std::to_string(whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// |units| rounded to a multiple of `step` units, halves away from zero as a print picture
// rounds; returned in those steps.
uint64_t RoundedMagnitude(int64_t units, int64_t step) {
  uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  uint64_t s = static_cast<uint64_t>(step);
  return magnitude / s + (magnitude % s >= s / 2 ? 1 : 0);
}

// The picture's number part: sign, grouped dollars and optional cents, unpadded. An amount
// that rounds to nothing shows a single "0" (and never "-0"), as the print picture does.
std::string PictureNumber(Money amount, bool cents) {
  std::string body;
  bool zero;
  if (cents) {
    uint64_t hundredths = RoundedMagnitude(amount.units, Money::kScale / 100);
    uint64_t part = hundredths % 100;
    body = WithCommas(hundredths / 100) + "." + (part < 10 ? "0" : "") + std::to_string(part);
    zero = hundredths == 0;
  } else {
    uint64_t dollars = RoundedMagnitude(amount.units, Money::kScale);
    body = WithCommas(dollars);
    zero = dollars == 0;
  }
  return (amount.units < 0 && !zero ? "-" : "") + body;
}

// Right-aligned in `width` places; a number too wide for the picture is shown whole.
std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

Money Money::FromDouble(double value) {
  // Out of range amounts stop at the ends of the currency type rather than wrapping.
  double units = std::round(value * static_cast<double>(kScale));
  if (std::isnan(units)) return Money{};
  if (units >= 9.2233720368547758e18) return Money{std::numeric_limits<int64_t>::max()};
  if (units <= -9.2233720368547758e18) return Money{std::numeric_limits<int64_t>::min()};
  return Money{static_cast<int64_t>(units)};
}

int64_t Money::WholeDollars() const {
  int64_t whole = units / kScale;
  if (units % kScale < 0) --whole;
  return whole;
}

// Below half a dollar this is "$", eighteen blanks and "0".
std::string MoneyText(Money amount) { return "$" + RightAligned(PictureNumber(amount, false), 19); }

std::string MoneyTextTrimmed(Money amount) { return "$" + PictureNumber(amount, false); }

std::string MoneyTextCents(Money amount) {
  // The cents picture is right-aligned too, so there are never trailing blanks to remove.
  return "$" + RightAligned(PictureNumber(amount, true), 22);
}

}  // namespace corvanta
