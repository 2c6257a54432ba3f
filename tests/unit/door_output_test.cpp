// Byte-exact output of ShowText, NewLines, ClearScreen and ClearToEndOfLine.
#include <gtest/gtest.h>

#include <string>

#include "door/prompts/input.h"
#include "door/rendering/ansi_codes.h"
#include "door/rendering/markup.h"
#include "door/rendering/output.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeDoor;
using testing::Visible;

// One row of the table below: a single ShowText call on a fresh door, and the cursor position the
// door must hold after it. Options a row leaves out keep the defaults of TextOptions.
struct ShowCase {
  const char* name;
  std::string text;
  TextOptions options;
  std::string expected;  // what the caller receives
  int16_t row_after;
  int16_t column_after;
};

// A text goes out as cursor address, base colour, text, reset. Each span closes the colour before
// it with a reset and the base colour is written again after it, even when nothing is left to
// show. A marker of another kind ends the open span instead of nesting: in "^red @cyan@ base^" the
// word after @cyan@ is back in the base colour, not in red.
TEST(ShowText, ComposesCursorAddressColourAndMarkup) {
  // Centring works on the length without markers and fits (80 - length) / 2, rounded down and at
  // least 1: ten characters start at 35, the 27 visible ones of the continue prompt at 26, and 79
  // at 1. At 90 characters the text is too wide, so the given column 5 holds.
  const ShowCase cases[] = {
      {"plain text in the base colour",
       "Hello",
       {.fg = 14, .bg = 1, .row = 3, .column = 7},
       "\x1b[3;7f\x1b[1;33;44mHello\x1b[0m",
       3,
       12},
      {"a single marker is shown as it is",
       "You need ^ thugs",
       {.fg = 15, .row = 5, .column = 10, .markup = 1},
       "\x1b[5;10f\x1b[1;37;40mYou need ^ thugs\x1b[0m",
       5,
       26},
      {"a bright span",
       "get some ^thugs^ first!",
       {.fg = 15, .row = 5, .column = 1, .markup = 1},
       "\x1b[5;1f\x1b[1;37;40mget some \x1b[0m\x1b[1;31;40mthugs\x1b[0m\x1b[1;37;40m first!\x1b[0m",
       5,
       22},
      {"star gives the dark form",
       "a*@b@c",
       {.fg = 7, .row = 1, .column = 1, .markup = 1},
       "\x1b[1;1f\x1b[0;37;40ma\x1b[0m\x1b[0;36;40mb\x1b[0m\x1b[0;37;40mc\x1b[0m",
       1,
       4},
      {"percent makes a bright span blink",
       "a%@b@c",
       {.fg = 7, .row = 1, .column = 1, .markup = 1},
       "\x1b[1;1f\x1b[0;37;40ma\x1b[0m\x1b[1;36;40m\x1b[5;36;40mb\x1b[0m\x1b[0;37;40mc\x1b[0m",
       1,
       4},
      {"percent star: dark and blinking",
       "a%*@b@c",
       {.fg = 7, .row = 1, .column = 1, .markup = 1},
       "\x1b[1;1f\x1b[0;37;40ma\x1b[0m\x1b[5;36;40mb\x1b[0m\x1b[0;37;40mc\x1b[0m",
       1,
       4},
      {"star percent: the same",
       "a*%@b@c",
       {.fg = 7, .row = 1, .column = 1, .markup = 1},
       "\x1b[1;1f\x1b[0;37;40ma\x1b[0m\x1b[5;36;40mb\x1b[0m\x1b[0;37;40mc\x1b[0m",
       1,
       4},
      {"two stars leave one",
       "**@x@",
       {.fg = 7, .row = 1, .column = 1, .markup = 1},
       "\x1b[1;1f\x1b[0;37;40m*\x1b[0m\x1b[0;36;40mx\x1b[0m\x1b[0;37;40m\x1b[0m",
       1,
       3},
      {"spans do not nest",
       "^red @cyan@ base^",
       {.fg = 15, .row = 1, .column = 1, .markup = 1},
       "\x1b[1;1f\x1b[1;37;40m\x1b[0m\x1b[1;31;40mred \x1b[0m\x1b[1;36;40mcyan\x1b[0m\x1b[1;37;40m base"
       "\x1b[0m\x1b[1;37;40m\x1b[0m",
       1,
       14},
      {"markup off shows markers",
       "^x^",
       {.fg = 15, .row = 1, .column = 1},
       "\x1b[1;1f\x1b[1;37;40m^x^\x1b[0m",
       1,
       4},
      {"a bright blinking base colour is written twice",
       "Hi",
       {.fg = 12, .blink = 1, .row = 2, .column = 2},
       "\x1b[2;2f\x1b[1;31;40m\x1b[5;31;40mHi\x1b[0m",
       2,
       4},
      {"a dark blinking base colour",
       "Hi",
       {.fg = 4, .bg = 1, .blink = 1, .row = 2, .column = 2},
       "\x1b[2;2f\x1b[5;31;44mHi\x1b[0m",
       2,
       4},
      {"span on the call's background, base blink kept after it",
       "a^b^c",
       {.fg = 2, .bg = 6, .blink = 1, .row = 1, .column = 1, .markup = 1},
       "\x1b[1;1f\x1b[5;32;43ma\x1b[0m\x1b[1;31;43mb\x1b[0m\x1b[5;32;43mc\x1b[0m",
       1,
       4},
      {"out-of-range colours fall back to bright white on black",
       "x",
       {.fg = 16, .bg = 8, .row = 1, .column = 1},
       "\x1b[1;1f\x1b[1;37;40mx\x1b[0m",
       1,
       2},
      {"the continue prompt, centred by its plain length",
       " Press <%}ENTER}> to Continue ",
       {.fg = 12, .row = 23, .centre = 1, .markup = 1},
       "\x1b[23;26f\x1b[1;31;40m Press <\x1b[0m\x1b[1;37;40m\x1b[5;37;40mENTER\x1b[0m\x1b[1;31;40m> to "
       "Continue "
       "\x1b[0m",
       23,
       53},
      {"a ten-character text centres at column 35",
       "0123456789",
       {.fg = 15, .row = 3, .column = 70, .centre = 1},
       "\x1b[3;35f\x1b[1;37;40m0123456789\x1b[0m",
       3,
       45},
      {"only centre 1 centres",
       "0123456789",
       {.fg = 15, .row = 3, .column = 70, .centre = 2},
       "\x1b[3;70f\x1b[1;37;40m0123456789\x1b[0m",
       3,
       80},
      {"79 characters centre at column 1",
       std::string(79, 'x'),
       {.fg = 15, .row = 1, .column = 9, .centre = 1},
       "\x1b[1;1f\x1b[1;37;40m" + std::string(79, 'x') + "\x1b[0m",
       1,
       80},
      {"90 characters are not centred",
       std::string(90, 'x'),
       {.fg = 15, .row = 1, .column = 5, .centre = 1},
       "\x1b[1;5f\x1b[1;37;40m" + std::string(90, 'x') + "\x1b[0m",
       1,
       80},
      {"row 30 is clamped to 23",
       "x",
       {.fg = 15, .row = 30, .column = 99},
       "\x1b[23;80f\x1b[1;37;40mx\x1b[0m",
       23,
       80},
      {"negative row and column clamp to 1",
       "x",
       {.fg = 15, .row = -4, .column = -1},
       "\x1b[1;1f\x1b[1;37;40mx\x1b[0m",
       1,
       2},
      {"an empty text only moves the cursor",
       "",
       {.fg = 15, .row = 4, .column = 9},
       "\x1b[4;9f\x1b[1;37;40m\x1b[0m",
       4,
       9},
      {"bell after the text",
       "Hi",
       {.fg = 15, .bell = 1, .row = 1, .column = 1},
       "\x1b[1;1f\x1b[1;37;40mHi\x1b[0m\a",
       1,
       3},
      {"newline in the same write",
       "Hi",
       {.fg = 15, .row = 6, .column = 1, .newline = 1},
       "\x1b[6;1f\x1b[1;37;40mHi\x1b[0m\r\n",
       7,
       1},
      {"newline on row 23 sends two line ends",
       "Hi",
       {.fg = 15, .bell = 1, .row = 23, .column = 1, .newline = 1},
       "\x1b[23;1f\x1b[1;37;40mHi\x1b[0m\a\r\n\r\n",
       23,
       1},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new door for each case, because the cursor and the send count live in it and would carry
    // over.
    FakeDoor f;
    ShowText(f.door, c.text, c.options);
    EXPECT_EQ(Visible(f.Sent()), Visible(c.expected));
    // The count is read after Sent(), and that order matters: ShowText alone leaves its bytes
    // pending, as the Sinks tests show with a count of 0. Address, text, bell and line ends must
    // then all be in one write.
    EXPECT_EQ(f.transport.sends, 1);
    // The row follows the clamped address, so row 30 ends as 23. A newline adds one, 6 to 7, but
    // on row 23 the cursor stays there.
    EXPECT_EQ(f.door.state.CursorRow, c.row_after);
    // The start column plus the visible characters, held at 80: 5 + 90 gives 80, not 95. Markers
    // that were taken as markup do not count, so "a^b^c" from column 1 ends at 4.
    EXPECT_EQ(f.door.state.CursorColumn, c.column_after);
  }
}

TEST(ShowText, RowAndColumnZeroContinueWhereTheLastTextEnded) {
  FakeDoor f;
  ShowText(f.door, "abc", {.fg = 15, .row = 7, .column = 10});
  // Row and column are left out here, so the address comes from the door's state: "abc" at column
  // 10 ended at 13, and "de" moves on from there to 15.
  ShowText(f.door, "de", {.fg = 15});
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[7;10f\x1b[1;37;40mabc\x1b[0m\x1b[7;13f\x1b[1;37;40mde\x1b[0m"));
  EXPECT_EQ(f.door.state.CursorColumn, 15);
}

TEST(ShowText, BellGoesOnlyToTheCaller) {
  FakeDoor f;
  ShowText(f.door, "Ding", {.fg = 15, .bell = 1, .row = 2, .column = 3});
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[2;3f\x1b[1;37;40mDing\x1b[0m\a"));
  // The sysop's console gets the same bytes up to the reset, but without the bell.
  EXPECT_EQ(Visible(f.console.written), Visible("\x1b[2;3f\x1b[1;37;40mDing\x1b[0m"));
}

TEST(ShowText, CaseConversionRewritesTheCallersText) {
  FakeDoor f;
  std::string text = "Velvet Rose";
  // The string must be one the call can change, since the converted letters are written back into
  // it: 1 gives capitals and -1 small letters. The second call starts from the result of the
  // first.
  ShowText(f.door, text, {.fg = 15, .row = 1, .column = 1, .text_case = 1});
  EXPECT_EQ(text, "VELVET ROSE");
  ShowText(f.door, text, {.fg = 15, .row = 1, .column = 1, .text_case = -1});
  EXPECT_EQ(text, "velvet rose");
  EXPECT_EQ(Visible(f.Sent()),
            Visible("\x1b[1;1f\x1b[1;37;40mVELVET ROSE\x1b[0m\x1b[1;1f\x1b[1;37;40mvelvet rose\x1b[0m"));
}

TEST(ShowText, WithoutAnsiTheCallerGetsThePlainCopyOnly) {
  FakeDoor f;
  f.door.state.AnsiEnabled = false;
  ShowText(f.door, "a ^b^ c", {.fg = 14, .row = 5, .column = 3, .markup = 1});
  // Without ANSI the address and colours are dropped and the paired markers are taken out, so that
  // no escape byte reaches a caller who could not interpret it.
  EXPECT_EQ(Visible(f.Sent()), "a b c");
  // The sysop's screen is still told where the text goes.
  EXPECT_EQ(Visible(f.console.written), Visible("\x1b[5;3Ha b c"));
  // The model of the cursor still moves as if the address had been sent: column 3 plus the five
  // characters of "a b c".
  EXPECT_EQ(f.door.state.CursorColumn, 8);

  // Sent() hands back the buffer itself, so clearing it leaves just the bytes of the next call to
  // compare.
  f.Sent().clear();
  ShowText(f.door, "0123456789", {.fg = 15, .row = 9, .centre = 1});
  EXPECT_EQ(f.Sent(), "0123456789");
  // Centring is worked out even though the caller gets no address: (80 - 10) / 2 = 35, and ten
  // characters on is 45.
  EXPECT_EQ(f.door.state.CursorColumn, 45);
}

TEST(ShowText, WithoutColourTextIsPositionedButUncoloured) {
  FakeDoor f;
  f.door.state.ColourEnabled = false;
  ShowText(f.door, "a ^b^ c", {.fg = 14, .bg = 2, .blink = 1, .row = 2, .column = 4, .markup = 1});
  ShowText(f.door, "", {.fg = 14, .row = 3, .column = 1});
  // With colour off the address and the closing reset stay, and colours, blink and markers go. An
  // empty text therefore still sends its address and a reset.
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[2;4fa b c\x1b[0m\x1b[3;1f\x1b[0m"));
}

TEST(ShowText, MarkupSuppressedShowsMarkersForOneCallOnly) {
  FakeDoor f;
  // The flag works once: the next ShowText shows its markers as plain characters and clears the
  // flag, so the call after that reads markup again.
  f.door.state.MarkupSuppressed = true;
  ShowText(f.door, "^x^", {.fg = 15, .row = 1, .column = 1, .markup = 1});
  EXPECT_FALSE(f.door.state.MarkupSuppressed);
  // Suppressed markers are visible characters and count: column 1 plus the three of "^x^".
  EXPECT_EQ(f.door.state.CursorColumn, 4);
  ShowText(f.door, "^x^", {.fg = 15, .row = 2, .column = 1, .markup = 1});
  EXPECT_EQ(Visible(f.Sent()),
            Visible("\x1b[1;1f\x1b[1;37;40m^x^\x1b[0m"
                    "\x1b[2;1f\x1b[1;37;40m\x1b[0m\x1b[1;31;40mx\x1b[0m\x1b[1;37;40m\x1b[0m"));
}

// A prefix is dropped only where a marker follows, so "*x% 100%" is left whole. At most one star
// and one percent go with each marker: "%*@x@" gives "x", but "**@x@" keeps a star. With pairing
// on, a marker without a partner stays, like the last one in "a@b@c@".
TEST(PlainCopy, DropsPrefixesAndPairedMarkers) {
  struct Case {
    const char* text;
    // When false the markers themselves are kept and just their prefixes go: "*^x^ %@" becomes
    // "^x^ @".
    bool pair;
    const char* plain;
  } cases[] = {
      {"You have no %|open slots| for this option!", true, "You have no open slots for this option!"},
      {"a@b@c@", true, "abc@"},
      {"^a@b^c@", true, "abc"},
      {"%%@", true, "%@"},
      {"**@x@", true, "*x"},
      {"%*@x@ *%^y^", true, "x y"},
      {"*x% 100%", true, "*x% 100%"},
      {"*^x^ %@", false, "^x^ @"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PlainCopy(c.text, c.pair), c.plain);
  }
}

// Colours are numbered in the PC order, where 1 is blue and 4 is red, while ANSI has them the
// other way round. Foreground 14 is 8 + 6, so it becomes bright (1) and 33, and background 1
// becomes 44. A bright blinking colour takes two sequences, the bright one and then the blinking
// one; a dark blinking one takes a single sequence.
TEST(ColourCode, TablesBlinkAndColourOff) {
  struct Case {
    int16_t fg, bg;
    bool blink;
    const char* code;
  } cases[] = {
      {14, 1, false, "\x1b[1;33;44m"},
      {0, 0, false, "\x1b[0;30;40m"},
      {1, 7, false, "\x1b[0;34;47m"},
      {6, 3, false, "\x1b[0;33;46m"},
      {8, 5, false, "\x1b[1;30;45m"},
      {13, 4, false, "\x1b[1;35;41m"},
      {-1, 9, false, "\x1b[1;37;40m"},
      {3, 0, true, "\x1b[5;36;40m"},
      {11, 2, true, "\x1b[1;36;42m\x1b[5;36;42m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Visible(c.code));
    EXPECT_EQ(Visible(ColourCode(true, c.fg, c.bg, c.blink)), Visible(c.code));
  }
  // With colour off the colours and the blink asked for are ignored, and the answer is bright
  // white on black.
  EXPECT_EQ(Visible(ColourCode(false, 4, 2, true)), Visible("\x1b[1;37;40m"));
}

TEST(Sinks, ALocalVisitSendsNothingButTheScreenModelFollows) {
  FakeDoor f;
  f.door.state.RemoteCaller = false;
  ShowText(f.door, "Hi", {.fg = 15, .row = 2, .column = 3});
  NewLines(f.door, 1);
  ClearToEndOfLine(f.door, 5, 1);
  // Flushing first makes the zero below meaningful: without it the bytes could merely be waiting
  // to be sent.
  f.door.Flush();
  EXPECT_EQ(f.transport.sends, 0);
  EXPECT_EQ(f.door.screen.RowText(2).substr(0, 5), "  Hi ");
  // Just the start is compared, because the new line and the erase write to the console after it.
  EXPECT_TRUE(f.console.written.starts_with("\x1b[2;3f\x1b[1;37;40mHi\x1b[0m")) << Visible(f.console.written);
}

// The pieces of a screen go out together when the door next waits, as the same bytes; a long
// stretch without a wait goes out in pieces of a few kilobytes.
TEST(Sinks, TheCallerGetsAScreenInOneWriteWhenTheDoorWaits) {
  FakeDoor f;
  ClearScreen(f.door);
  ShowText(f.door, "Cash", {.fg = 15, .row = 4, .column = 52});
  ClearToEndOfLine(f.door, 5, 1);
  NewLines(f.door, 1);
  // None of the four calls above waits for the caller, so their bytes are still held back.
  EXPECT_EQ(f.transport.sends, 0);
  const std::string screen =
      "\x1b[1;37;40m\x1b[2J\x1b[1;1H\x1b[4;52f\x1b[1;37;40mCash\x1b[0m\x1b[5;1f\x1b[0;30;40m\x1b[0m"
      "\x1b[1;37;40m\x1b[0K\x1b[5;1f\x1b[0;30;40m\x1b[0m\r\n";
  f.transport.Type("y", 2);
  // Waiting for the key is what sends the held bytes, and the prompt's own address and colour join
  // the same write.
  PromptInput(f.door, {.max_length = 1, .return_when_full = 1, .row = 22, .column = 1});
  EXPECT_EQ(f.transport.sends, 1);
  // This reads transport.sent directly, because Sent() would push out what is still pending and
  // spoil the counts that follow.
  EXPECT_EQ(Visible(f.transport.sent), Visible(screen + "\x1b[22;1f\x1b[1;37;40m\x1b[0m"));
  // The answer's new line waits for the next wait: here a delay.
  Delay(f.door, 1);
  EXPECT_EQ(f.transport.sends, 2);
  EXPECT_TRUE(f.transport.sent.ends_with("\r\n"));
  ShowText(f.door, std::string(5000, 'x'), {.fg = 15});
  // No wait comes after this text: 5000 characters are more than the door holds back, so a write
  // goes out during the call itself.
  EXPECT_EQ(f.transport.sends, 3);
}

TEST(Sinks, WithoutConsoleOrLocalDisplayTheCallerAndScreenStillGetIt) {
  FakeDoor f;
  f.door.state.LocalDisplay = false;
  ShowText(f.door, "Hi", {.fg = 15, .row = 1, .column = 1});
  EXPECT_EQ(f.console.written, "");
  f.door.console = nullptr;
  // Local display is turned on again so that the missing console is the one thing that differs in
  // this second half.
  f.door.state.LocalDisplay = true;
  ShowText(f.door, "Yo", {.fg = 15, .row = 2, .column = 1});
  EXPECT_NE(f.Sent().find("Yo"), std::string::npos);
  EXPECT_EQ(f.door.screen.RowText(1).substr(0, 2), "Hi");
  EXPECT_EQ(f.door.screen.RowText(2).substr(0, 2), "Yo");
}

TEST(Sinks, Utf8CallerGetsConvertedTextAndTheConsoleCp437) {
  FakeDoor f;
  f.door.state.Utf8Caller = true;
  ShowText(f.door, "\xC4\xB3", {.fg = 15, .row = 1, .column = 1});
  // Conversion happens on the way to the caller alone: the CP437 line characters C4 and B3 each
  // become three UTF-8 bytes, while the console and the screen model keep the single bytes.
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[1;1f\x1b[1;37;40m\xE2\x94\x80\xE2\x94\x82\x1b[0m"));
  EXPECT_EQ(Visible(f.console.written), Visible("\x1b[1;1f\x1b[1;37;40m\xC4\xB3\x1b[0m"));
  EXPECT_EQ(f.door.screen.At(1, 1).ch, 0xC4);
}

TEST(NewLines, MovesDownAndStaysOnTheTextArea) {
  FakeDoor f;
  f.door.state.CursorRow = 5;
  f.door.state.CursorColumn = 30;
  NewLines(f.door, 2);
  EXPECT_EQ(Visible(f.Sent()), Visible("\r\n\r\n"));
  EXPECT_EQ(f.door.state.CursorRow, 7);
  EXPECT_EQ(f.door.state.CursorColumn, 1);
  EXPECT_EQ(f.transport.sends, 1);

  f.Sent().clear();
  f.console.written.clear();
  f.door.state.CursorRow = 23;
  NewLines(f.door, 1);
  // On row 23, the last of the text area, the caller gets a second line end and the console does
  // not. The row stays at 23 instead of moving on to 24.
  EXPECT_EQ(Visible(f.Sent()), Visible("\r\n\r\n"));
  EXPECT_EQ(Visible(f.console.written), Visible("\r\n"));
  EXPECT_EQ(f.door.state.CursorRow, 23);

  f.Sent().clear();
  f.door.state.CursorColumn = 12;
  // A count of 0 changes nothing at all, so even the column stays at 12 instead of returning to 1.
  NewLines(f.door, 0);
  EXPECT_EQ(f.Sent(), "");
  EXPECT_EQ(f.door.state.CursorColumn, 12);
}

TEST(ClearScreen, NormalisesTheBackgroundInPlace) {
  struct Case {
    int16_t background, normalised;
    const char* sent;
  } cases[] = {
      {12, 4, "\x1b[1;37;41m\x1b[2J\x1b[1;1H"}, {3, 3, "\x1b[1;37;46m\x1b[2J\x1b[1;1H"},
      {20, 4, "\x1b[1;37;41m\x1b[2J\x1b[1;1H"}, {31, 7, "\x1b[1;37;47m\x1b[2J\x1b[1;1H"},
      {32, 0, "\x1b[1;37;40m\x1b[2J\x1b[1;1H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    FakeDoor f;
    f.door.state.CursorRow = 9;
    f.door.state.CursorColumn = 9;
    // ClearScreen writes the normalised colour back into its argument, so it needs a variable of
    // its own. The results here equal the remainder by 8: 12 gives 4, 31 gives 7 and 32 gives 0.
    int16_t background = c.background;
    ClearScreen(f.door, background);
    EXPECT_EQ(background, c.normalised);
    EXPECT_EQ(Visible(f.Sent()), Visible(c.sent));
    EXPECT_EQ(f.door.state.CursorRow, 1);
    EXPECT_EQ(f.door.state.CursorColumn, 1);
  }
}

TEST(ClearScreen, ClearsTheScreenModelToTheBackground) {
  FakeDoor f;
  ShowText(f.door, "old", {.fg = 15, .row = 10, .column = 10});
  f.console.written.clear();
  int16_t background = 12;
  ClearScreen(f.door, background);
  EXPECT_EQ(f.door.screen.RowText(10), std::string(80, ' '));
  // Background 12 was normalised to 4, which is the high half of the attribute; the low half, F,
  // is foreground 15. Cells that held no text before get it too.
  EXPECT_EQ(f.door.screen.At(10, 10).attr, 0x4F);
  // The status lines may follow on the sysop's screen.
  EXPECT_TRUE(f.console.written.starts_with("\x1b[1;1H\x1b[1;37;41m\x1b[2J")) << Visible(f.console.written);
}

TEST(ClearScreen, FormFeedWithoutAnsiAndWhiteOnBlackWithoutColour) {
  FakeDoor f;
  f.door.state.AnsiEnabled = false;
  ClearScreen(f.door);
  EXPECT_EQ(Visible(f.Sent()), Visible("\f"));
  f.Sent().clear();
  f.door.state.AnsiEnabled = true;
  f.door.state.ColourEnabled = false;
  int16_t background = 5;
  ClearScreen(f.door, background);
  // Background 5 is not used while colour is off.
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[1;37;40m\x1b[2J\x1b[1;1H"));
  // The erase of a line keeps its prefix too, while the cursor moves come uncoloured.
  f.Sent().clear();
  ClearToEndOfLine(f.door, 5, 1, 3);
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[5;1f\x1b[0m\x1b[1;37;40m\x1b[0K\x1b[5;1f\x1b[0m"));
}

TEST(ClearScreen, RecomputesTheTimeWhileTheLocalDisplayIsOn) {
  FakeDoor f;
  // The clock counts in seconds, so this is ten minutes. The first clear leaves the 60 minutes as
  // they were because the local display is off; the second brings them to 50.
  f.clock.Advance(10 * 60);
  f.door.state.LocalDisplay = false;
  ClearScreen(f.door);
  EXPECT_EQ(f.door.state.MinutesLeft, 60);
  f.door.state.LocalDisplay = true;
  ClearScreen(f.door);
  EXPECT_EQ(f.door.state.MinutesLeft, 50);
}

TEST(ClearToEndOfLine, ErasesFromTheCursorAndLeavesItThere) {
  FakeDoor f;
  f.door.state.CursorRow = 2;
  ClearToEndOfLine(f.door, 5, 10, 2);
  // What an empty text in black on black sends. It is written before the erase to reach the place
  // and again after it, so the cursor ends where the erase began.
  const std::string at = "\x1b[5;10f\x1b[0;30;40m\x1b[0m";
  EXPECT_EQ(Visible(f.Sent()), Visible(at + "\x1b[1;37;42m\x1b[0K" + at));
  EXPECT_EQ(Visible(f.console.written), Visible(at + "\x1b[1;37;42m\x1b[0K" + at));
  EXPECT_EQ(f.door.state.CursorRow, 5);
  EXPECT_EQ(f.door.state.CursorColumn, 10);
}

TEST(ClearToEndOfLine, OutsideTheTextAreaDoesNothing) {
  // The text area is rows 1 to 23 and columns 1 to 80. Unlike ShowText, this call neither clamps a
  // place outside it nor takes 0 as "where the cursor is".
  const int16_t places[][2] = {{24, 1}, {0, 1}, {5, 0}, {5, 81}};
  for (const auto& place : places) {
    SCOPED_TRACE(std::to_string(place[0]) + "," + std::to_string(place[1]));
    FakeDoor f;
    f.door.state.CursorRow = 3;
    f.door.state.CursorColumn = 4;
    ClearToEndOfLine(f.door, place[0], place[1]);
    EXPECT_EQ(f.transport.sends, 0);
    EXPECT_EQ(f.console.written, "");
    EXPECT_EQ(f.door.state.CursorRow, 3);
    EXPECT_EQ(f.door.state.CursorColumn, 4);
  }
}

TEST(ClearToEndOfLine, ErasesTheScreenModelLine) {
  FakeDoor f;
  ShowText(f.door, "abcdefghij", {.fg = 15, .row = 4, .column = 1});
  ClearToEndOfLine(f.door, 4, 4);
  // The erase includes the column it is given: from column 4 the "d" goes as well and "abc" stays.
  EXPECT_EQ(f.door.screen.RowText(4).substr(0, 10), "abc       ");
}

TEST(ClearToEndOfLine, WithoutAnsiNoSequenceReachesTheCaller) {
  FakeDoor f;
  f.door.state.AnsiEnabled = false;
  ClearToEndOfLine(f.door, 5, 1);
  EXPECT_EQ(f.Sent(), "");
  // The door's own cursor moves to the row although the caller was sent nothing.
  EXPECT_EQ(f.door.state.CursorRow, 5);
}

}  // namespace
}  // namespace corvanta
