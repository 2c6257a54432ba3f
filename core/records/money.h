// Money: the amount times 10000 in 64 bits, as the game's currency type.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace corvanta {

struct Money {
  int64_t units = 0;  // ten-thousandths of a dollar

  static constexpr int64_t kScale = 10000;
  static constexpr Money Dollars(int64_t dollars) { return Money{dollars * kScale}; }
  // A float converted to currency rounds to four decimal places.
  static Money FromDouble(double value);
  double ToDouble() const { return static_cast<double>(units) / kScale; }
  // Whole dollars, rounded down (INT).
  int64_t WholeDollars() const;

  auto operator<=>(const Money&) const = default;
  Money operator+(Money o) const { return Money{units + o.units}; }
  Money operator-(Money o) const { return Money{units - o.units}; }
  Money& operator+=(Money o) {
    units += o.units;
    return *this;
  }
  Money& operator-=(Money o) {
    units -= o.units;
    return *this;
  }
};

// "$###,###,###,###,###": the dollar sign, then whole dollars right-aligned in 19 places.
std::string MoneyText(Money amount);
// MoneyText without the picture's padding: "$2,000".
std::string MoneyTextTrimmed(Money amount);
// "$###,###,###,###,###.00" with trailing blanks removed (the high-score picture).
std::string MoneyTextCents(Money amount);

}  // namespace corvanta
