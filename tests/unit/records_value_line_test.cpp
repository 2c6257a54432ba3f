/*
 * Checks the text form of game data in both directions: ValueNumber, ValueMoney and Quoted encode
 * single values, ValueLine joins them with commas, and ValueReader takes them back one call at a
 * time. The reader keeps a position that runs on across lines, so each test must call its reads in
 * the order of the data. Damaged or exhausted input throws a GameFileError carrying the name given
 * to the reader and, for bad lines, the line number.
 */
#include <gtest/gtest.h>

#include "core/records/value_line.h"
#include "unit/in_temp_dir.h"

namespace corvanta {
namespace {

using Strings = std::vector<std::string>;

// A zero before the point is dropped, and negative zero loses its sign. The float 0.1f widens to
// about 0.10000000149 as a double, yet must come out as ".1", so printing every digit of the
// double would fail here.
TEST(ValueNumber, WritesPlainDecimalWithoutBlanksOrTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {7, "7"},
      {-3, "-3"},
      {0.5, ".5"},
      {-0.5, "-.5"},
      {2.25, "2.25"},
      {10, "10"},
      {1234567, "1234567"},
      {16777216, "16777216"},
      {0.1f, ".1"},
      {1234.567f, "1234.567"},
      {1e20, "1E+20"},
      {1.5e-5, "1.5E-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueNumber(c.value), c.text);
  }
}

// A unit is a ten-thousandth: 125000 units are 12.5. INT64_MAX has 19 digits, more than a double
// holds, so the text has to come from integer arithmetic.
TEST(ValueMoney, WritesUpToFourPlaces) {
  struct Case {
    int64_t units;
    const char* text;
  } cases[] = {
      {0, "0"},       {20000000, "2000"},      {125000, "12.5"},          {1, ".0001"},
      {-5000, "-.5"}, {12345678, "1234.5678"}, {-20000001, "-2000.0001"}, {INT64_MAX, "922337203685477.5807"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ValueMoney(Money{c.units}), c.text);
  }
}

TEST(ValueLine, JoinsEncodedValues) {
  EXPECT_EQ(ValueLine({Quoted("EMPTY"), ValueNumber(0), Quoted("N"), ValueNumber(0), ValueMoney(Money{})}),
            "\"EMPTY\",0,\"N\",0,0");
  EXPECT_EQ(ValueLine({ValueNumber(3)}), "3");
}

// Inner double quotes turn into single ones, so reading the value back gives 'JJ' and not the
// original text.
TEST(Quoted, KeepsAQuoteInsideFromEndingTheValue) {
  EXPECT_EQ(Quoted("JOHN \"JJ\" DOE"), "\"JOHN 'JJ' DOE\"");
}

// A comma or a line end closes a value. The comma ending "1.5," adds no empty value before -.5,
// and the blank line is skipped, while a quoted "" counts as a value. Blanks around unquoted text
// are dropped; a comma inside quotes is kept.
TEST(ValueReader, ReadsValuesAsAStreamAcrossLines) {
  ValueReader in("t.dat", {"\"EMPTY\",0,\"N\",0,0", "\"Smith, Jane\",  5 ,  plain text ", "1.5,", "-.5", "",
                           "  \"a\"  ,\"\"", "2000.1234"});
  EXPECT_EQ(in.Text(), "EMPTY");
  EXPECT_EQ(in.Number(), 0);
  EXPECT_EQ(in.Text(), "N");
  EXPECT_EQ(in.Float(), 0);
  EXPECT_EQ(in.Currency(), Money{});
  EXPECT_EQ(in.Text(), "Smith, Jane");
  EXPECT_EQ(in.Number(), 5);
  EXPECT_EQ(in.Text(), "plain text");
  EXPECT_EQ(in.Number(), 1.5);
  EXPECT_EQ(in.Number(), -0.5);
  EXPECT_EQ(in.Text(), "a");
  EXPECT_EQ(in.Text(), "");
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(in.Currency(), Money{20001234});
  EXPECT_TRUE(in.AtEnd());
}

// PlainLine returns a line untouched, commas and quotes included. A blank line counts for it,
// unlike for value reads, and after Number has used up "3" it starts on the following line.
TEST(ValueReader, ReadsPlainLinesWholeBetweenValues) {
  ValueReader in("t.dat", {"VELVET ROSE", "3", "Live, laugh, \"love\"", "", "4"});
  EXPECT_EQ(in.PlainLine(), "VELVET ROSE");
  EXPECT_EQ(in.Number(), 3);
  EXPECT_EQ(in.PlainLine(), "Live, laugh, \"love\"");
  EXPECT_EQ(in.PlainLine(), "");
  EXPECT_EQ(in.Number(), 4);
}

// D works as an exponent letter like E: 3D2 is 3 * 100 = 300.
TEST(ValueReader, AcceptsTheNumberForms) {
  ValueReader in("t.dat", {"+7,1E+07,2.5e-1,3D2,  12  "});
  EXPECT_EQ(in.Number(), 7);
  EXPECT_EQ(in.Number(), 1e7);
  EXPECT_EQ(in.Number(), 0.25);
  EXPECT_EQ(in.Number(), 300);
  EXPECT_EQ(in.Number(), 12);
}

// In ten-thousandths, 1.23456 is 12345.6 and rounds to 12346, -1.23455 is -12345.5 and becomes
// -12346, and .00004 is 0.4 and becomes 0.
TEST(ValueReader, ReadsAmountsExactlyAndRoundsToFourPlaces) {
  ValueReader in("t.dat", {"922337203685477.5807,1.23456,-1.23455,.00004,1.5E+3"});
  EXPECT_EQ(in.Currency(), Money{INT64_MAX});
  EXPECT_EQ(in.Currency(), Money{12346});
  EXPECT_EQ(in.Currency(), Money{-12346});
  EXPECT_EQ(in.Currency(), Money{0});
  EXPECT_EQ(in.Currency(), Money{15000000});
}

// If AtEnd counted the trailing blank lines as data, the loop would call Text once more and throw.
TEST(ValueReader, AtEndIgnoresBlankLinesSoLoopsStop) {
  ValueReader in("paccess.dat", {"", "  ", "\"A\",\"B\"", "", "   "});
  Strings names;
  while (!in.AtEnd()) names.push_back(in.Text());
  EXPECT_EQ(names, (Strings{"A", "B"}));
}

TEST(ValueReader, DamagedInputNamesTheFileAndLine) {
  struct Case {
    Strings lines;
    int reads_before;  // numbers read successfully first
    const char* message;
    bool currency = false;
  } cases[] = {
      {{"1", "\"abc"}, 1, "t.dat line 2: a quoted value has no closing quote"},
      {{"1"}, 1, "t.dat line 2: a value is missing (end of file)"},
      {{"1", "", ""}, 1, "t.dat line 4: a value is missing (end of file)"},
      {{"1", "abc"}, 1, "t.dat line 2: \"abc\" where a number belongs"},
      {{"1,\"N\""}, 1, "t.dat line 1: text \"N\" where a number belongs"},
      {{"1,,3"}, 1, "t.dat line 1: a number is missing"},
      {{"\"a\"b,1"}, 0, "t.dat line 1: unexpected text after a quoted value"},
      {{"1e999"}, 0, "t.dat line 1: number out of range: 1e999"},
      {{"1.2.3"}, 0, "t.dat line 1: \"1.2.3\" where a number belongs"},
      {{"99999999999999999999"}, 0, "t.dat line 1: amount out of range: 99999999999999999999", true},
      {{"2", "x"}, 1, "t.dat line 2: \"x\" where an amount belongs", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ValueReader in("t.dat", c.lines);
    for (int i = 0; i < c.reads_before; ++i) in.Number();
    try {
      // The two calls return different types, so both arms are cast to void to fit one conditional
      // expression.
      c.currency ? (void)in.Currency() : (void)in.Number();
      ADD_FAILURE() << "no error";
    } catch (const GameFileError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ValueReader, PlainLinePastTheEndIsAnError) {
  ValueReader in("sysop.cfg", {"20"});
  in.Number();
  EXPECT_THROW(in.PlainLine(), GameFileError);
}

class ValueReaderFile : public testing::InTempDir {};

TEST_F(ValueReaderFile, ReadsAFileOfAnyCaseAndReportsAMissingOne) {
  Put("PAYOFF.DAT", "950\r\n");
  EXPECT_EQ(ValueReader::FromFile("payoff.dat").Number(), 950);
  try {
    ValueReader::FromFile("maint.dat");
    FAIL() << "no error";
  } catch (const GameFileError& e) {
    EXPECT_STREQ(e.what(), "maint.dat: the file is missing");
  }
}

}  // namespace
}  // namespace corvanta
