// The screen model: what a BBS terminal shows for the door's ANSI subset.
#include <gtest/gtest.h>

#include <string>

#include "door/transport/screen_model.h"

namespace corvanta {
namespace {

// The first `n` characters of a row.
std::string Start(const ScreenModel& m, int row, size_t n = 10) { return m.RowText(row).substr(0, n); }

TEST(ScreenModel, StartsBlankInLightGrey) {
  ScreenModel m;
  EXPECT_EQ(m.RowText(1), std::string(80, ' '));
  EXPECT_EQ(m.At(25, 80), (ScreenCell{' ', 0x07}));
  EXPECT_EQ(m.RowText(0), "");
  EXPECT_EQ(m.RowText(26), "");
}

TEST(ScreenModel, ColoursMapAnsiOrderToPcAttributes) {
  struct Case {
    const char* sgr;
    uint8_t attr;
  } cases[] = {
      {"\x1b[1;33;44m", 0x1E},               // yellow on blue
      {"\x1b[0;31;40m", 0x04},               // red
      {"\x1b[0;34;40m", 0x01},               // blue
      {"\x1b[0;36;42m", 0x23},               // cyan on green
      {"\x1b[0;33;41m", 0x46},               // brown on red
      {"\x1b[1;37;40m", 0x0F},               // bright white
      {"\x1b[5;36;40m", 0x83},               // blinking cyan
      {"\x1b[1;31;40m\x1b[5;31;40m", 0x8C},  // bold kept by the second code: blinking bright red
      {"\x1b[1;35;47m\x1b[0m", 0x07},        // reset
      {"\x1b[1;32m\x1b[m", 0x07},            // empty parameters reset too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sgr);
    ScreenModel m;
    m.Feed(std::string(c.sgr) + "X");
    EXPECT_EQ(m.At(1, 1), (ScreenCell{'X', c.attr}));
  }
}

TEST(ScreenModel, CursorAddressingAndMovement) {
  ScreenModel m;
  m.Feed("\x1b[3;5fA\x1b[10;20HB");
  EXPECT_EQ(m.At(3, 5).ch, 'A');
  EXPECT_EQ(m.At(10, 20).ch, 'B');
  m.Feed("\x1b[2AC\x1b[B\x1b[3DD\x1b[4CE");
  EXPECT_EQ(m.At(8, 21).ch, 'C');
  EXPECT_EQ(m.At(9, 19).ch, 'D');
  EXPECT_EQ(m.At(9, 24).ch, 'E');
  m.Feed("\x1b[s\x1b[1;1HF\x1b[uG");
  EXPECT_EQ(m.At(1, 1).ch, 'F');
  EXPECT_EQ(m.At(9, 25).ch, 'G');
  // Positions and moves stay on the screen; a missing or zero parameter is 1.
  m.Feed("\x1b[99;99H");
  EXPECT_EQ(m.Row(), 25);
  EXPECT_EQ(m.Column(), 80);
  m.Feed("\x1b[50A\x1b[0;0H");
  EXPECT_EQ(m.Row(), 1);
  EXPECT_EQ(m.Column(), 1);
  m.Feed("\x1b[H\x1b[CH");
  EXPECT_EQ(m.At(1, 2).ch, 'H');
}

TEST(ScreenModel, ControlBytes) {
  ScreenModel m;
  m.Feed("ab\bc\r\nd");
  EXPECT_EQ(Start(m, 1, 3), "ac ");
  EXPECT_EQ(m.At(2, 1).ch, 'd');
  m.Feed(std::string("e\0f\a", 4) + "\tg");
  EXPECT_EQ(Start(m, 2, 10), "def     g ");
  m.Feed("\x1b[1;37;44m\f");
  EXPECT_EQ(m.RowText(2), std::string(80, ' '));
  EXPECT_EQ(m.At(2, 1).attr, 0x1F);
  EXPECT_EQ(m.Row(), 1);
  EXPECT_EQ(m.Column(), 1);
  // A line feed alone keeps the column.
  m.Feed("xy\nz");
  EXPECT_EQ(m.At(2, 3).ch, 'z');
}

TEST(ScreenModel, LineFeedOnTheLastRowScrolls) {
  ScreenModel m;
  m.Feed("top\x1b[25;1Hbottom\r\n");
  EXPECT_EQ(Start(m, 24, 6), "bottom");
  EXPECT_EQ(m.RowText(25), std::string(80, ' '));
  EXPECT_EQ(m.Row(), 25);
  EXPECT_EQ(Start(m, 1, 3), "   ");
}

TEST(ScreenModel, ScrollingRegionKeepsTheRowsBelowIt) {
  ScreenModel m;
  m.Feed("one\r\ntwo\x1b[24;1Hstatus\x1b[1;23r");
  EXPECT_EQ(m.Row(), 1);
  m.Feed("\x1b[23;1Hlast\n");
  EXPECT_EQ(Start(m, 1, 3), "two");
  EXPECT_EQ(Start(m, 22, 4), "last");
  EXPECT_EQ(Start(m, 24, 6), "status");
  EXPECT_EQ(m.Row(), 23);
  // An impossible region is the whole screen again.
  m.Feed("\x1b[9;3r\x1b[25;1H\n");
  EXPECT_EQ(Start(m, 23, 6), "status");
}

TEST(ScreenModel, EraseDisplayAndLine) {
  auto filled = [] {
    ScreenModel m;
    for (int row = 1; row <= 3; ++row) m.Feed("\x1b[" + std::to_string(row) + ";1Habcdef");
    m.Feed("\x1b[2;3H");
    return m;
  };
  struct Case {
    const char* sequence;
    const char *row1, *row2, *row3;
  } cases[] = {
      {"\x1b[K", "abcdef", "ab    ", "abcdef"},  {"\x1b[0K", "abcdef", "ab    ", "abcdef"},
      {"\x1b[1K", "abcdef", "   def", "abcdef"}, {"\x1b[2K", "abcdef", "      ", "abcdef"},
      {"\x1b[J", "abcdef", "ab    ", "      "},  {"\x1b[1J", "      ", "   def", "abcdef"},
      {"\x1b[2J", "      ", "      ", "      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence + 1);
    ScreenModel m = filled();
    m.Feed(c.sequence);
    EXPECT_EQ(Start(m, 1, 6), c.row1);
    EXPECT_EQ(Start(m, 2, 6), c.row2);
    EXPECT_EQ(Start(m, 3, 6), c.row3);
  }
  // A full clear homes the cursor, as BBS terminals do, and takes the background colour.
  ScreenModel m = filled();
  m.Feed("\x1b[1;37;41m\x1b[2J");
  EXPECT_EQ(m.Row(), 1);
  EXPECT_EQ(m.Column(), 1);
  EXPECT_EQ(m.At(3, 3).attr, 0x4F);
}

TEST(ScreenModel, SequencesSplitAcrossFeeds) {
  ScreenModel m;
  for (const char* piece : {"\x1b", "[", "1;3", "4;4", "7m", "\x1b[4;", "6", "HX"}) m.Feed(piece);
  EXPECT_EQ(m.At(4, 6), (ScreenCell{'X', 0x79}));
}

TEST(ScreenModel, WrapsAfterTheLastColumn) {
  ScreenModel m;
  m.Feed("\x1b[5;79Hab");
  EXPECT_EQ(m.Row(), 5);
  EXPECT_EQ(m.Column(), 80);
  m.Feed("c");
  EXPECT_EQ(m.At(5, 80).ch, 'b');
  EXPECT_EQ(m.At(6, 1).ch, 'c');
  // A line end right after the last column is one new line, not two.
  m.Feed("\x1b[7;80Hd\r\ne");
  EXPECT_EQ(m.At(8, 1).ch, 'e');
  EXPECT_EQ(m.At(9, 1).ch, ' ');
}

TEST(ScreenModel, UnknownAndPrivateSequencesAreIgnored) {
  ScreenModel m;
  m.Feed(
      "\x1b[?25l\x1b[=1h\x1b[5nA\x1b"
      "7B");
  EXPECT_EQ(Start(m, 1, 3), "AB ");
  EXPECT_EQ(m.At(1, 1).attr, 0x07);
}

}  // namespace
}  // namespace corvanta
