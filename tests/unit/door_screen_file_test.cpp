// Screen files as the caller receives them, the pauses between pages, and screen snapshots.
#include <gtest/gtest.h>

#include <string>

#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "in_temp_dir.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeDoor;
using testing::Visible;
using namespace std::string_literals;

// Runs ShowFile on files written to a temporary directory, and RedrawScreen on a saved screen.
// ShowFile treats files in two ways: a plain one goes out line by line with a pause after every 21
// lines, while one that moves the cursor up or saves it is joined and sent whole. Answers to the
// pauses must be typed before ShowFile is called, because it does not return until it has them.
class ShowFileTest : public testing::InTempDir {
 protected:
  // A plain file of `count` lines "Line 01" ... with CR LF ends.
  static void PutNumberedLines(const std::string& name, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
      text += "Line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    Put(name, text);
  }
  static size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    // Moves on by one character, so overlapping matches would be counted as well.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }
  // The home ShowText that starts a file shown without clearing.
  const std::string kHome = "\x1b[1;1f\x1b[1;37;40m\x1b[0m";
  FakeDoor f;
};

TEST_F(ShowFileTest, EachPlainLineReachesTheCallerWithNulCrLf) {
  Put("CORV0007.DAT", "one\r\ntwo\nthree");  // mixed ends, no end on the last line
  // The name is matched without regard to case or surrounding blanks.
  ShowFile(f.door, "  corv0007.dat ", 0, 0);
  // A bare LF and a missing last line end are both sent as NUL CR LF; the console's copy has no
  // NUL.
  EXPECT_EQ(Visible(f.Sent()), Visible(kHome + "one\0\r\ntwo\0\r\nthree\0\r\n"s));
  EXPECT_EQ(f.transport.sends, 1);  // the whole screen in one write
  EXPECT_NE(f.console.written.find("\x1b[1;37;40mtwo\r\n"), std::string::npos) << Visible(f.console.written);
  EXPECT_EQ(f.door.screen.RowText(2).substr(0, 4), "two ");
  // Three lines from row 1 leave the cursor on row 4.
  EXPECT_EQ(f.door.state.CursorRow, 4);
  EXPECT_EQ(f.door.state.CursorColumn, 1);
}

TEST_F(ShowFileTest, APlainFilePausesAfterEvery21Lines) {
  PutNumberedLines("corv0001.dat", 50);
  // One key for each pause: 50 lines stop after 21 and 42, and the last eight need none.
  f.transport.Type("\r\r");
  ShowFile(f.door, "corv0001.dat", 0, 0);
  const std::string& sent = f.Sent();
  EXPECT_EQ(Count(sent, "to Exit"), 2u);
  const size_t first = sent.find("to Exit");
  const size_t second = sent.find("to Exit", first + 1);
  EXPECT_LT(sent.find("Line 21"), first);
  EXPECT_GT(sent.find("Line 22"), first);
  EXPECT_LT(sent.find("Line 42"), second);
  EXPECT_GT(sent.find("Line 43"), second);
  EXPECT_NE(sent.find("Line 50"), std::string::npos);
  // Each new page starts on a cleared screen.
  EXPECT_EQ(f.door.screen.RowText(1).substr(0, 7), "Line 43");
}

TEST_F(ShowFileTest, AnsweringEAtAPauseStopsTheFile) {
  PutNumberedLines("corv0001.dat", 50);
  // The e ends the file at the first pause, and the \r answers the closing one.
  f.transport.Type("e\r");
  ShowFile(f.door, "corv0001.dat", 1, 0);
  EXPECT_NE(f.Sent().find("Line 21"), std::string::npos);
  EXPECT_EQ(f.Sent().find("Line 22"), std::string::npos);
  // The pause at the end still comes.
  EXPECT_NE(f.Sent().find(" Press <"), std::string::npos);
  EXPECT_EQ(Count(f.Sent(), "to Exit"), 1u);
}

TEST_F(ShowFileTest, APositionedFileIsSentInOnePieceWithANul) {
  struct Case {
    const char* name;
    std::string file;
    std::string joined;
  };
  const Case cases[] = {
      {"cursor up", "\x1b[2J\r\n\x1b[5;5Hhi\x1b[Athere\r\n", "\x1b[2J\x1b[5;5Hhi\x1b[Athere"},
      {"a saved cursor, in lower case", "a\x1b[s\r\nb\x1b[u\r\nc", "a\x1b[sb\x1b[uc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDoor door;
    Put("art.ans", c.file);
    ShowFile(door.door, "art.ans", 0, 0);
    // The line ends are gone and a single NUL closes the whole piece. It is added as a char, since
    // a "\0" literal would append nothing.
    EXPECT_EQ(Visible(door.Sent()), Visible(kHome + c.joined + '\0'));
    EXPECT_NE(door.console.written.find(c.joined + "\r\n"), std::string::npos);
  }
  Put("art.ans", "x\x1b[1A\r\ny\r\nz\r\n");  // a counted cursor-up does not mark the file
  ShowFile(f.door, "art.ans", 0, 0);
  EXPECT_EQ(Visible(f.Sent()), Visible(kHome + "x\x1b[1A\0\r\ny\0\r\nz\0\r\n"s));
}

TEST_F(ShowFileTest, APositionedFileLeavesTheRowAtItsLineCount) {
  Put("art.ans", "\x1b[A1\r\n2\r\n3\r\n");
  ShowFile(f.door, "art.ans", 0, 1);
  // The row comes from the number of lines, 3, not from following the cursor sequences.
  EXPECT_EQ(f.door.state.CursorRow, 3);
}

TEST_F(ShowFileTest, AMissingFileSaysSoWithABellAndWaits) {
  ShowFile(f.door, "corv0099.dat", 1, 1);
  // The line end first moves to row 2, where the 15 characters are centred at (80 - 15) / 2 = 32.
  EXPECT_EQ(Visible(f.Sent()), Visible("\r\n\x1b[2;32f\x1b[1;31;40mFile not found!\x1b[0m\a\r\n"));
  // The wait is timed: no key was typed and no prompt is sent, although a closing pause was asked
  // for.
  EXPECT_EQ(f.clock.slept, 2);
}

// A long list read a page at a time reaches the caller exactly as when it is read whole,
// whatever line end straddles a read and wherever the caller stops it.
TEST_F(ShowFileTest, AListShownByPagesIsByteForByteTheWholeFile) {
  std::string list;
  for (int i = 0; i < 700; ++i)
    list += "PLAYER " + std::to_string(i) + (i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r" : "\r\n");
  list += "LAST WITHOUT END";
  Put("message.ply", list);
  // Enter at every pause to the end; stopped with E on the fourth page; on the first.
  for (const std::string& keys : {std::string(40, '\r'), "\r\r\rE\r"s, "E\r"s}) {
    SCOPED_TRACE(Visible(keys));
    FakeDoor whole, paged;
    whole.transport.Type(keys);
    paged.transport.Type(keys);
    ShowFile(whole.door, "message.ply", 1, 1);
    ShowFileByPages(paged.door, "message.ply", 1, 1);
    EXPECT_EQ(Visible(paged.Sent()), Visible(whole.Sent()));
    EXPECT_EQ(paged.console.written, whole.console.written);
  }
}

TEST(RedrawScreen, PaintsRows1To23AgainInTheirColours) {
  FakeDoor f;
  ClearScreen(f.door);
  ShowText(f.door, "Hello", {.fg = 14, .bg = 1, .row = 1, .column = 1});
  ShowText(f.door, "X", {.fg = 12, .bg = 0, .blink = 1, .row = 5, .column = 70});
  ShowText(f.door, "dark", {.fg = 2, .bg = 7, .row = 12, .column = 78});
  ShowText(f.door, "end", {.fg = 10, .row = 23, .column = 78});
  const ScreenSnapshot before = SaveScreen(f.door);

  // The screen is cleared and written over, so the redraw has to bring back the old cells and also
  // remove the chat text on row 3.
  ClearScreen(f.door);
  ShowText(f.door, "chat text", {.fg = 10, .row = 3, .column = 1});
  RedrawScreen(f.door, before);
  const ScreenSnapshot after = SaveScreen(f.door);
  // 1840 cells, the text area only; the rows below 23 are not compared.
  for (int i = 0; i < 23 * 80; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(after[i], before[i]);
  }
}

}  // namespace
}  // namespace corvanta
