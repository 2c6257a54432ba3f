/*
 * Pins Money, a whole count of ten-thousandths of a dollar, and the texts made from it. 20000000
 * units are 2,000 dollars; the padded forms round to whole dollars or cents only for display.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/records/money.h"

namespace corvanta {
namespace {

// Blanks of the pictures' padding, spelled out by count.
std::string Blanks(size_t n) { return std::string(n, ' '); }

// The number is right-aligned in 19 places after the dollar sign. INT64_MAX rounds to
// 922,337,203,685,478, which is 15 digits and 4 commas and fills them exactly; a minus sign makes
// it one wider.
TEST(MoneyText, RightAlignsWholeDollarsInNineteenPlaces) {
  struct Case {
    int64_t units;
    std::string text;
  } cases[] = {
      {0, "$" + Blanks(18) + "0"},
      {4999, "$" + Blanks(18) + "0"},   // under half a dollar
      {-4999, "$" + Blanks(18) + "0"},  // never "-0"
      {5000, "$" + Blanks(18) + "1"},   // a half rounds up
      {20000000, "$" + Blanks(14) + "2,000"},
      {-15000000, "$" + Blanks(13) + "-1,500"},
      {12345678900, "$" + Blanks(10) + "1,234,568"},
      {9990000, "$" + Blanks(16) + "999"},
      {10000000, "$" + Blanks(14) + "1,000"},
      {INT64_MAX, "$922,337,203,685,478"},
      {-INT64_MAX, "$-922,337,203,685,478"},  // wider than the picture: shown whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(MoneyText(Money{c.units}), c.text);
  }
}

TEST(MoneyText, TrimmedAndCentsForms) {
  EXPECT_EQ(MoneyTextTrimmed(Money::Dollars(2000)), "$2,000");
  EXPECT_EQ(MoneyTextTrimmed(Money{}), "$0");
  EXPECT_EQ(MoneyTextTrimmed(Money::Dollars(-1234567)), "$-1,234,567");
  EXPECT_EQ(MoneyTextCents(Money::Dollars(2000)), "$" + Blanks(14) + "2,000.00");
  EXPECT_EQ(MoneyTextCents(Money{5000}), "$" + Blanks(18) + "0.50");
  EXPECT_EQ(MoneyTextCents(Money{12345678}), "$" + Blanks(14) + "1,234.57");
  // 49 units below zero are -0.0049 dollars, which rounds to nothing and must lose its sign.
  EXPECT_EQ(MoneyTextCents(Money{-49}), "$" + Blanks(18) + "0.00");
}

TEST(Money, FromDoubleRoundsToFourPlaces) {
  EXPECT_EQ(Money::FromDouble(1.23456).units, 12346);
  EXPECT_EQ(Money::FromDouble(-1.23456).units, -12346);
  EXPECT_EQ(Money::FromDouble(5000.0 * 3).units, 150000000);
  // 1e30 dollars do not fit in 64 bits, so the result stays at the limit.
  EXPECT_EQ(Money::FromDouble(1e30).units, INT64_MAX);
  EXPECT_EQ(Money::FromDouble(-1e30).units, INT64_MIN);
}

TEST(Money, WholeDollarsRoundDown) {
  EXPECT_EQ(Money{29999}.WholeDollars(), 2);
  EXPECT_EQ(Money{20000}.WholeDollars(), 2);
  // Minus half a dollar goes down to -1, where plain integer division would give 0. Likewise
  // -20001 units, or -2.0001 dollars, give -3.
  EXPECT_EQ(Money{-5000}.WholeDollars(), -1);
  EXPECT_EQ(Money{-20000}.WholeDollars(), -2);
  EXPECT_EQ(Money{-20001}.WholeDollars(), -3);
}

}  // namespace
}  // namespace corvanta
