// The sysop's console: time accounting with the status rows, the key help, the sysop keys,
// chat and shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>

#include "door/ending/exit_door.h"
#include "door/keys/key_decoder.h"
#include "door/prompts/input.h"
#include "door/rendering/output.h"
#include "door/rendering/status_display.h"
#include "door/rendering/sysop_console.h"
#include "door/sysop/sysop_keys.h"
#include "door/system/file_layer.h"
#include "support/fakes.h"
#include "unit/door_start_fixture.h"

namespace corvanta {
namespace {

using testing::DoorStart;
using testing::FakeClock;
using testing::FakeDoor;
using testing::FakeTransport;
using testing::Visible;

// Checks what the sysop's local console shows and what its keys do to a visit, with fakes for the
// clock, the connection and the console. Short tests call HandleSysopKey or the row builders
// directly, then look at the door's state and at the bytes in console.written and transport.sent.
// Tests that span time queue the keys of sysop and caller first and then run PromptInput, which
// reads both sides and passes sysop keys to on_sysop_key. Chats and shells use TimedDoor, whose
// local keys come due as the fake clock moves on. The clock starts at 12:00 and FakeDoor's visit
// has 60 minutes; the expected times and minutes build on both.
constexpr int kEsc = 27;

// The decoded form of an extended key, one number as HandleSysopKey takes it. The fake consoles
// deliver the same key as two reads, 0 and then the scan code.
int Extended(int scan) { return kExtendedKey + scan; }

// Queue extended keys on the fake console as the terminal delivers them: 0, then the scan code.
void PressExtended(testing::FakeConsole& console, std::initializer_list<int> scans) {
  for (int scan : scans) {
    console.keys.push_back(0);
    console.keys.push_back(scan);
  }
}

// A one-key prompt such as the main menu's.
const PromptOptions kOneKey{.max_length = 1, .timeout = 0, .return_when_full = 1, .echo = 0};

// Local keys that come at moments on the fake clock, for chats and shells that take a while.
class TimedConsole final : public LocalConsole {
 public:
  // Holds the clock by reference, so the clock must outlive the console.
  explicit TimedConsole(FakeClock& clock) : clock_(clock) {}
  void Write(std::string_view bytes) override { written += bytes; }
  int ReadKey() override {
    // Looks at the front key alone, so a key queued out of time order would hold back the ones
    // behind it. A key due exactly now is delivered; -1 means that none is due.
    if (keys_.empty() || keys_.front().first > clock_.Elapsed()) return -1;
    const int key = keys_.front().second;
    keys_.pop_front();
    return key;
  }
  int PollFd() const override { return -1; }
  bool ReadLine(std::string&) override { return false; }
  // The sysop stays in the shell for a while.
  void RunShell() override {
    ++shells;
    // Moving the clock inside the call makes the shell last shell_seconds for the door, which sees
    // the time jump when RunShell returns.
    clock_.Advance(shell_seconds);
  }

  // A key at `at` seconds after the start; an extended key is given as Extended(scan).
  void Press(double at, int key) {
    // Splits the number back into the two reads of a terminal. Both halves get the same moment, so
    // the scan code is due as soon as the 0 has been read. Calls must come in order of `at`,
    // because the queue is not sorted.
    if (key >= kExtendedKey) {
      keys_.emplace_back(at, 0);
      keys_.emplace_back(at, key - kExtendedKey);
    } else {
      keys_.emplace_back(at, key);
    }
  }
  // With no key left the answer is a moment far beyond any test, so the std::min in TimedDoor then
  // picks the caller's next input.
  double NextKeyAt() const { return keys_.empty() ? 1e18 : keys_.front().first; }

  std::string written;
  int shells = 0;
  double shell_seconds = 0;

 private:
  FakeClock& clock_;
  std::deque<std::pair<double, int>> keys_;
};

// The fake door's visit, with a console whose keys are timed and the sysop's keys installed.
struct TimedDoor {
  TimedDoor() {
    // Takes the ready-made visit from a temporary FakeDoor, so these tests start from the same
    // caller and 60 minutes as the others.
    door.state = FakeDoor().door.state;
    door.on_sysop_key = HandleSysopKey;
    // Gives the clock the earlier of the two sides' next inputs, so that keys of the sysop count
    // as well as those of the caller. The lambda keeps `this`, so a TimedDoor must stay where it
    // was built and not be copied or moved.
    clock.next_input_at = [this] { return std::min(transport.NextInputAt(), console.NextKeyAt()); };
    transport.carrier_lost_after_input = false;
  }
  // The order of these members matters: transport, console and door are built with references to
  // the ones above them, and members are initialised in the order of declaration.
  FakeClock clock;
  FakeTransport transport{clock};
  TimedConsole console{clock};
  Door door{clock, transport, &console};
};

// The sample caller of the status rows: node 2 at 38400 with error correction.
void SampleCaller(DoorState& s) {
  s.Node = 2;
  s.ErrorCorrected = true;
  s.LogonTime = "12:00";
  s.LastCallDate = "12-24-93";
  s.SecurityLevel = 50;
  s.TimesOn = 1234;
  s.Uploads = 3;
  s.Downloads = 12;
}

// ---- Time accounting -------------------------------------------------------------------

class SysopTime : public DoorStart {};

TEST_F(SysopTime, UpArrowThreeTimesGivesFifteenMinutesThatTheBbsReceives) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  // -1 means that start-up went through. It also equips the door with the sysop keys, which this
  // test does not install itself; without them the arrows below would be read and dropped.
  ASSERT_EQ(StartDoor(), -1);
  PressExtended(fake_.console, {kScanUp, kScanUp, kScanUp});
  // The caller's key comes a second later, so the three arrows are handled while the prompt is
  // still waiting.
  fake_.transport.Type("x", 1);
  PromptInput(door(), kOneKey);
  EXPECT_EQ(state().Answer, "x");
  // The adjustment is counted as time used, so time given is negative: three presses of 5 minutes
  // make -15, and 60 - (-15) = 75 minutes are left.
  EXPECT_EQ(state().SysopAdjustment, -15);
  EXPECT_EQ(state().MinutesLeft, 75);
  try {
    // ExitDoor leaves by throwing DoorExit. The test catches it to read the drop file that was
    // written on the way out.
    ExitDoor(door(), "N");
  } catch (const DoorExit&) {
  }
  EXPECT_EQ(SplitLines(Get("door.sys"))[18], " 75");
}

// Up and Down move the time by 5 minutes and leave the level alone; Right and Left move the level
// by 1 and leave the time alone. Each case has a fresh door, so no change carries over to the
// next.
TEST(SysopKeys, TimeAndLevelArrows) {
  struct Case {
    int scan;
    int16_t adjustment;
    int32_t level;
  };
  for (const Case& c :
       {Case{kScanUp, -5, 50}, Case{kScanDown, 5, 50}, Case{kScanRight, 0, 51}, Case{kScanLeft, 0, 49}}) {
    SCOPED_TRACE(c.scan);
    FakeDoor f;
    f.door.state.SecurityLevel = 50;
    EXPECT_FALSE(HandleSysopKey(f.door, Extended(c.scan)));
    EXPECT_EQ(f.door.state.SysopAdjustment, c.adjustment);
    EXPECT_EQ(f.door.state.SecurityLevel, c.level);
    EXPECT_EQ(f.door.state.MinutesLeft, 60 - c.adjustment);
    // Each change is shown at once.
    EXPECT_NE(f.console.written.find("\x1b[24;1H"), std::string::npos);
  }
}

TEST(StatusDisplay, AVisitFromTenToMidnightCountsTwentyMinutesAtTenPast) {
  FakeDoor f;
  DoorState& s = f.door.state;
  f.clock.Advance((11 * 60 + 50) * 60);  // 23:50
  // Start and logon are both set to minute 1430 of the day. At 00:10 the minute is 10, and 10 -
  // 1430 = -1420 needs the 1440 minutes of a day added to give the 20 expected below.
  s.DoorStartMinute = s.LogonMinute = MinuteOfDay(f.clock.Now());
  f.clock.Advance(20 * 60);  // 00:10
  UpdateTimeAndStatus(f.door);
  EXPECT_EQ(s.MinutesUsed, 20);
  EXPECT_EQ(s.MinutesOnline, 20);
  EXPECT_EQ(s.MinutesLeft, 40);
  const LocalRows rows = StatusDisplayRows(s, f.clock.Now());
  // substr counts from 0, so 70 is column 71. The minutes take three columns there, right-aligned,
  // in both rows.
  EXPECT_EQ(rows.top.text.substr(70, 3), " 20");
  EXPECT_EQ(rows.bottom.text.substr(70, 10), " 40 00:10 ");
}

TEST(StatusDisplay, StatusLineOffKeepsTheRowsEmptyWhileTheTimeIsCounted) {
  FakeDoor f;
  f.door.state.StatusLineOff = true;
  f.door.on_sysop_key = HandleSysopKey;
  f.clock.Advance(10 * 60);
  UpdateTimeAndStatus(f.door);
  EXPECT_EQ(f.door.state.MinutesLeft, 50);
  // Neither the keys that redraw nor the help nor the display coming back on draw the rows.
  PressExtended(f.console, {kScanUp, kScanHome, kScanF3, kScanF9, kScanF9});
  f.transport.Type("x", 1);
  PromptInput(f.door, kOneKey);
  EXPECT_EQ(f.door.state.MinutesLeft, 55);
  EXPECT_EQ(f.console.written.find("\x1b[24;"), std::string::npos) << Visible(f.console.written);
  EXPECT_EQ(f.console.written.find("\x1b[25;"), std::string::npos);
  // The scroll region of rows 1 to 23 exists to protect the status rows, so it must not be set
  // while they are off.
  EXPECT_EQ(f.console.written.find("\x1b[1;23r"), std::string::npos);
}

TEST(StatusDisplay, NothingIsDrawnWithTheLocalDisplayOff) {
  FakeDoor f;
  f.door.state.LocalDisplay = false;
  f.clock.Advance(5 * 60);
  UpdateTimeAndStatus(f.door);
  EXPECT_EQ(f.door.state.MinutesLeft, 55);
  EXPECT_EQ(f.console.written, "");
}

// ---- The status rows -------------------------------------------------------------------

TEST(StatusDisplay, RowsForASampleCaller) {
  FakeDoor f;
  DoorState& s = f.door.state;
  SampleCaller(s);
  f.clock.Advance(5 * 60);
  // AccountTime brings the minutes up to date without drawing; StatusDisplayRows only formats what
  // the state holds, so it has to come second.
  AccountTime(f.door);
  const LocalRows rows = StatusDisplayRows(s, f.clock.Now());
  // "Corvanta! v1.1" is 14 long: (79 - 14) / 2 = 32.5, to the even 32.
  EXPECT_EQ(rows.top.text,
            "2 (38400E) VELVET ROSE         Corvanta! v1.1                           5 12:00 ");
  EXPECT_EQ(rows.bottom.text,
            "G (12-24-93)  Sec(0)=50   Times On=1,234  Up:Dn= 3: 12     HOME=Help   55 12:05 ");
  EXPECT_EQ(rows.top.attr[0], 0x4E);  // the node in yellow on red, with its blank
  EXPECT_EQ(rows.top.attr[1], 0x4E);
  // 0x70 is black on white, the colour of the rest of the row.
  EXPECT_EQ(rows.top.attr[2], 0x70);
  EXPECT_EQ(rows.bottom.attr[79], 0x70);
}

TEST(StatusDisplay, RowVariants) {
  struct Case {
    const char* name;
    // Changes one thing in the sample caller; a captureless lambda converts to this plain function
    // pointer.
    void (*setup)(DoorState&);
    int row;  // 24 or 25
    // Counted from 1, as on the screen; the comparison subtracts 1 for substr.
    int column;
    std::string expected;
  };
  const Case cases[] = {
      {"no E without error correction", [](DoorState& s) { s.ErrorCorrected = false; }, 24, 1,
       "2 (38400) VELVET"},
      {"no E in a local-only visit", [](DoorState& s) { s.LocalOnly = true; }, 24, 1, "2 (38400) VELVET"},
      {"node 12 has no blank", [](DoorState& s) { s.Node = 12; }, 24, 1, "12(38400E) VELVET"},
      {"a long name pushes the title", [](DoorState& s) { s.UserName = "ABCDEFGHIJKLMNOPQRSTUVWXY"; }, 24, 35,
       "XY  Corvanta! v1.1 "},
      {"four digits from column 70", [](DoorState& s) { s.MinutesOnline = 1234; }, 24, 69, " 1234 "},
      {"PCBoard's next flag",
       [](DoorState& s) {
         // The flag takes column 74, which is otherwise the blank between the minutes and the
         // logon time, so nothing else moves.
         s.DropType = 1;
         s.SysopNextFlag = 'X';
       },
       24, 73, "5X12:00"},
      {"ASCII caller", [](DoorState& s) { s.AnsiEnabled = false; }, 25, 1, "A ("},
      {"one digit", [](DoorState& s) { s.TimesOn = 7; }, 25, 27, "Times On= 7   Up:Dn= 3: 12 "},
      {"two digits", [](DoorState& s) { s.TimesOn = 42; }, 25, 27, "Times On=42  Up:Dn="},
      {"three digits", [](DoorState& s) { s.TimesOn = 123; }, 25, 27, "Times On=123  Up:Dn="},
      {"five digits", [](DoorState& s) { s.TimesOn = 12345; }, 25, 27, "Times On=12,345  Up:Dn="},
      {"a million", [](DoorState& s) { s.TimesOn = 1234567; }, 25, 27, "Times On=1,234,567  Up:Dn="},
      {"four digits left", [](DoorState& s) { s.MinutesLeft = 1000; }, 25, 69, " 1000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDoor f;
    DoorState& s = f.door.state;
    SampleCaller(s);
    f.clock.Advance(5 * 60);
    AccountTime(f.door);
    // Runs after AccountTime, because cases such as MinutesOnline = 1234 set values that the
    // accounting would overwrite.
    c.setup(s);
    const LocalRows rows = StatusDisplayRows(s, f.clock.Now());
    const LocalRow& row = c.row == 24 ? rows.top : rows.bottom;
    EXPECT_EQ(row.text.substr(c.column - 1, c.expected.size()), c.expected);
    // Whatever the width of its fields, a row has to fill exactly 80 columns.
    EXPECT_EQ(row.text.size(), 80u);
  }
}

TEST(StatusDisplay, ConsoleBytes) {
  FakeDoor f;
  DoorState& s = f.door.state;
  SampleCaller(s);
  s.DropType = 1;
  s.SysopNextFlag = 'N';
  s.CursorRow = 7;
  s.CursorColumn = 12;
  // Starts with the help showing, to check that an update replaces it with the status rows and
  // clears the mark.
  s.HelpShowing = true;
  UpdateTimeAndStatus(f.door);
  const std::string bytes = Visible(f.console.written);
  // rfind with position 0 finds the text only at the very start, so the rows must be the first
  // thing written. Visible turns each escape byte into \e.
  EXPECT_EQ(bytes.rfind("\\e[24;1H\\e[1;33;41m2 \\e[0;30;47m(38400E) VELVET ROSE ", 0), 0u) << bytes;
  // The flag blinks between the minutes and the logon time.
  EXPECT_NE(bytes.find("  0\\e[5;30;47mN\\e[0;30;47m12:00 \\e[25;1H\\e[0;30;47mG (12-24-93)"),
            std::string::npos)
      << bytes;
  // Afterwards the text area is rows 1 to 23 and the cursor is where the door left it.
  EXPECT_TRUE(bytes.ends_with("12:00 \\e[0m\\e[1;23r\\e[7;12H")) << bytes;
  EXPECT_FALSE(s.HelpShowing);
  // Only the sysop sees the rows.
  EXPECT_EQ(f.transport.sent, "");
  // The door's own picture of the screen leaves the rows out too, so restoring that picture later
  // cannot bring them to the caller.
  EXPECT_EQ(f.door.screen.RowText(24), std::string(80, ' '));
}

// ---- The key help ----------------------------------------------------------------------

TEST(StatusDisplay, HelpRowsWithThePcArrows) {
  DoorState s;
  s.Node = 2;
  s.PrinterOn = true;
  s.CallerAlarm = true;
  // Types 1 and 3 get different top rows: ALT-N and ALT-X are offered for type 1 alone, and type 3
  // uses the room for longer words. The bottom row is checked once, with two flags on and F4's
  // still off.
  s.DropType = 1;
  const LocalRows pcboard = HelpDisplayRows(s);
  EXPECT_EQ(pcboard.top.text,
            "2 ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   \x1b = Level- ");
  EXPECT_EQ(pcboard.bottom.text,
            "  F3=Print[Y]  F4=Page[N]  F5=Shell  F7=Alarm[Y]  F8=Dump  F9=Display  F10=Chat ");
  s.DropType = 3;
  EXPECT_EQ(HelpDisplayRows(s).top.text,
            "2  \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     \x1b = Subtract Level  ");
  EXPECT_EQ(HelpDisplayRows(s).top.attr[0], 0x4E);
}

TEST(SysopKeys, HomeAlternatesHelpAndStatus) {
  FakeDoor f;
  EXPECT_FALSE(HandleSysopKey(f.door, Extended(kScanHome)));
  EXPECT_TRUE(f.door.state.HelpShowing);
  // The arrows reach the terminal as ASCII: to it the PC's arrow codes are controls.
  EXPECT_NE(f.console.written.find("1 \x1b[0;30;47m ^ = Add Time     v = Subtract Time     "
                                   "> = Add Level     < = Subtract Level"),
            std::string::npos)
      << Visible(f.console.written);
  // Codes 24 to 26 may not occur at all. The left arrow is 27, the same byte as ESC, so that one
  // is accepted only where a [ follows and it starts a sequence.
  for (size_t i = 0; i < f.console.written.size(); ++i) {
    const char c = f.console.written[i];
    EXPECT_TRUE(c != 24 && c != 25 && c != 26) << i;
    if (c == kEsc) {
      EXPECT_EQ(f.console.written[i + 1], '[') << i;
    }
  }
  f.console.written.clear();
  HandleSysopKey(f.door, Extended(kScanHome));
  EXPECT_FALSE(f.door.state.HelpShowing);
  EXPECT_NE(f.console.written.find("HOME=Help"), std::string::npos);
}

TEST(SysopKeys, F3F4F7ToggleTheirFlagAndShowTheHelp) {
  struct Case {
    int scan;
    // A pointer to member lets one loop check a different flag of DoorState in each case.
    bool DoorState::*flag;
    std::string shown_on;
  };
  for (const Case& c : {Case{kScanF3, &DoorState::PrinterOn, "F3=Print[Y]"},
                        Case{kScanF4, &DoorState::PageBell, "F4=Page[Y]"},
                        Case{kScanF7, &DoorState::CallerAlarm, "F7=Alarm[Y]"}}) {
    SCOPED_TRACE(c.shown_on);
    FakeDoor f;
    EXPECT_FALSE(HandleSysopKey(f.door, Extended(c.scan)));
    EXPECT_TRUE(f.door.state.*c.flag);
    EXPECT_TRUE(f.door.state.HelpShowing);
    EXPECT_NE(f.console.written.find(c.shown_on), std::string::npos);
    // The second press has to clear the flag again, so the key is a toggle and not a switch that
    // only turns on.
    HandleSysopKey(f.door, Extended(c.scan));
    EXPECT_FALSE(f.door.state.*c.flag);
  }
}

// ---- The BBS's next flag ---------------------------------------------------------------

TEST(SysopKeys, AltXAndAltNOnAPcboardVisit) {
  FakeDoor f;
  DoorState& s = f.door.state;
  s.DropType = 2;
  // Each press is listed with the flag it leaves. A key pressed again clears its own flag to a
  // blank, while the other key replaces it: X, X gives a blank, and N, X, N ends on N until the
  // last N clears it.
  const std::pair<int, char> presses[] = {{kScanAltX, 'X'}, {kScanAltX, ' '}, {kScanAltN, 'N'},
                                          {kScanAltX, 'X'}, {kScanAltN, 'N'}, {kScanAltN, ' '}};
  for (const auto& [scan, flag] : presses) {
    f.console.written.clear();
    EXPECT_FALSE(HandleSysopKey(f.door, Extended(scan)));
    EXPECT_EQ(s.SysopNextFlag, flag);
    // The flag's cell is drawn blinking even when the flag is a blank, so the drawing can be
    // searched for in the same way after every press.
    EXPECT_NE(f.console.written.find(std::string("\x1b[5;30;47m") + flag), std::string::npos);
  }
}

TEST(SysopKeys, AltXDuringADoorSysVisitOnlyRedraws) {
  FakeDoor f;
  DoorState& s = f.door.state;
  s.DropType = 3;
  for (int scan : {kScanAltX, kScanAltN}) {
    f.console.written.clear();
    HandleSysopKey(f.door, Extended(scan));
    // A type 3 visit has no place for the flag, so it stays blank and the blinking attribute is
    // never sent, though the rows are drawn again.
    EXPECT_EQ(s.SysopNextFlag, ' ');
    EXPECT_NE(f.console.written.find("\x1b[24;1H"), std::string::npos);
    EXPECT_EQ(f.console.written.find("\x1b[5;"), std::string::npos);
  }
}

// ---- Local display, dump, other keys ---------------------------------------------------

TEST(SysopKeys, F9TurnsTheLocalDisplayOffAndOn) {
  FakeDoor f;
  DoorState& s = f.door.state;
  HandleSysopKey(f.door, Extended(kScanF9));
  EXPECT_FALSE(s.LocalDisplay);
  // Switching off frees the scroll region, sets the plain colour, clears the screen and homes the
  // cursor. The region has to go first, or it would still bind the terminal afterwards.
  EXPECT_EQ(Visible(f.console.written), "\\e[r\\e[0;37;40m\\e[2J\\e[1;1H");
  f.console.written.clear();
  ShowText(f.door, "unseen", {});
  EXPECT_EQ(f.console.written, "");
  HandleSysopKey(f.door, Extended(kScanF9));
  EXPECT_TRUE(s.LocalDisplay);
  EXPECT_EQ(f.console.written.rfind("\x1b[24;1H", 0), 0u);
  EXPECT_NE(f.console.written.find("\x1b[1;23r"), std::string::npos);
}

TEST(SysopKeys, F8EndsTheVisitWithTheGoodbye) {
  FakeDoor f;
  // The visit ends by exception from inside the key handler, so code after the call does not run
  // in the door.
  EXPECT_THROW(HandleSysopKey(f.door, Extended(kScanF8)), DoorExit);
  EXPECT_NE(f.transport.sent.find("Thank you for using "), std::string::npos);
}

TEST(SysopKeys, OtherKeysAndEscOutsideAChatChangeNothing) {
  FakeDoor f;
  // Scan code 0 and a function key without a meaning here are tried as well as plain keys.
  for (int key : {kEsc, int{'a'}, Extended(59), Extended(0)}) {
    EXPECT_FALSE(HandleSysopKey(f.door, key));
  }
  EXPECT_EQ(f.console.written, "");
  EXPECT_EQ(f.transport.sent, "");
}

TEST(SysopKeys, ADoorThatStartUpDidNotEquipHasNone) {
  FakeDoor f;
  // F8 would throw out of PromptInput if it were handled. Without on_sysop_key both keys are read
  // and dropped, and the prompt goes on to the caller's x.
  PressExtended(f.console, {kScanF8, kScanUp});
  f.transport.Type("x", 1);
  PromptInput(f.door, kOneKey);
  EXPECT_EQ(f.door.state.Answer, "x");
  EXPECT_EQ(f.door.state.SysopAdjustment, 0);
  EXPECT_EQ(f.transport.sent.find("Thank you for using "), std::string::npos);
}

// ---- Chat ------------------------------------------------------------------------------

TEST(Chat, TenMinutesOfChatAreNotChargedAndTheCallerGetsTheScreenBack) {
  TimedDoor t;
  DoorState& s = t.door.state;
  ShowText(t.door, "Velvet's house", {.fg = 14, .bg = 1, .row = 5, .column = 10});
  ShowText(t.door, "Your choice: ", {.fg = 11, .row = 22, .column = 1});
  AccountTime(t.door);
  // A copy, not a reference, because the chat will draw over these cells.
  const ScreenSnapshot before = t.door.screen.Cells();
  const int16_t minutes_left = s.MinutesLeft;

  // The times given to Type add up, while those given to Press count from the start. The caller
  // types "ab" at 0, a line at 200 and one at 400, Enter at 601 and "c" at 602; the sysop opens
  // the chat at 1 and ends it at 600.
  t.transport.Type("ab");
  t.console.Press(1, Extended(kScanF10));
  for (int key : {int{'h'}, int{'i'}, 13}) t.console.Press(100, key);  // the sysop's line
  t.transport.Type("hello there\r", 200);
  t.console.Press(300, Extended(kScanF10));  // a second chat never opens inside the first
  t.transport.Type("bye\r", 200);
  t.console.Press(600, kEsc);
  t.transport.Type("\r", 201);  // the pause after the chat
  t.transport.Type("c\r", 1);
  s.NoFinalNewline = true;  // as a pause has it: the interrupted prompt ends where it is
  PromptInput(t.door, {.max_length = 20, .echo = 1});

  EXPECT_EQ(s.Answer, "abc");
  // The chat's 10 minutes still count as used, and an adjustment of -10 cancels them, so the
  // minutes left do not change.
  EXPECT_EQ(s.SysopAdjustment, -10);
  EXPECT_EQ(s.MinutesUsed, 10);
  EXPECT_EQ(s.MinutesLeft, minutes_left);
  EXPECT_FALSE(s.ChatActive);
  const std::string& sent = t.transport.sent;
  EXPECT_NE(sent.find("\x1b[1;1f\x1b[1;37;40mSysop CHAT active at 12:00"), std::string::npos)
      << Visible(sent);
  // Each side's Enter ends a chat line; the next one starts below it.
  EXPECT_NE(sent.find("\x1b[3;1f\x1b[1;32;40mh"), std::string::npos);
  // Row 3 holds the sysop's "hi", row 4 the caller's "hello there" and row 5 the caller's "bye".
  EXPECT_NE(sent.find("\x1b[4;1f\x1b[1;32;40mh"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[5;1f\x1b[1;32;40mb"), std::string::npos);
  EXPECT_NE(sent.find("Sysop CHAT ended at 12:10"), std::string::npos);
  // First and last occurrence are the same, so the heading was sent once and the F10 at 300 opened
  // nothing.
  EXPECT_EQ(sent.find("Sysop CHAT active"), sent.rfind("Sysop CHAT active"));
  EXPECT_NE(t.console.written.find("\x1b[3;1f\x1b[1;32;40mh"), std::string::npos);
  // Rows 1 to 23 are as they were, apart from the answer typed around the chat.
  const ScreenSnapshot& after = t.door.screen.Cells();
  for (int i = 0; i < 23 * 80; ++i) {
    // "Your choice: " is 13 long, so the answer's three letters stand in columns 14 to 16 of row
    // 22. Only those cells may differ.
    if (i >= 21 * 80 + 13 && i <= 21 * 80 + 15) continue;
    EXPECT_EQ(after[i], before[i]) << "row " << i / 80 + 1 << " column " << i % 80 + 1;
  }
  EXPECT_EQ(t.door.screen.RowText(22).substr(0, 16), "Your choice: abc");
  // Yellow 14 on blue 1 is 1 * 16 + 14 = 0x1E, so the colours came back as well as the text.
  EXPECT_EQ(t.door.screen.At(5, 10).attr, 0x1E);
  EXPECT_EQ(s.CursorRow, 22);
  EXPECT_FALSE(s.NoFinalNewline);
}

TEST(Chat, ALongChatNeitherRunsOutTheCallersTimeNorThePromptsOwnLimit) {
  TimedDoor t;
  DoorState& s = t.door.state;
  // The chat runs from 1 to 480 seconds, which is more than both the caller's 5 minutes and the
  // 240 seconds of the prompt below. If either limit counted the chat, the caller's q at 482 would
  // come too late.
  s.MinutesAllowed = 5;  // less time left than the chat lasts
  AccountTime(t.door);
  t.console.Press(1, Extended(kScanF10));
  for (int line = 0; line < 4; ++line) t.transport.Type("hi\r", 110);  // chatting on till 440 s
  t.console.Press(8 * 60, kEsc);                                       // eight minutes of chat
  t.transport.Type("\r", 41);                                          // the pause after the chat
  t.transport.Type("q", 1);
  PromptInput(t.door, {.max_length = 1, .timeout = 240, .return_when_full = 1});
  EXPECT_EQ(s.Answer, "q");  // not "-1": the chat's minutes were not the prompt's to count
  EXPECT_FALSE(s.PromptTimedOut);
  EXPECT_EQ(s.MinutesLeft, 5);
  EXPECT_EQ(t.transport.sent.find("Sorry, but your time has expired!"), std::string::npos);
}

TEST(Chat, WithTheLocalDisplayOffTheSysopStillSeesIt) {
  TimedDoor t;
  DoorState& s = t.door.state;
  s.LocalDisplay = false;
  // F10 is due at once, so the chat opens while the local display is off. The chat has to show
  // itself locally all the same and leave LocalDisplay as it was.
  t.console.Press(0, Extended(kScanF10));
  t.transport.Type("hi\r", 1);
  t.console.Press(2, kEsc);
  t.transport.Type("\r", 2);
  t.transport.Type("q", 1);
  PromptInput(t.door, kOneKey);
  EXPECT_EQ(s.Answer, "q");
  EXPECT_FALSE(s.LocalDisplay);
  const std::string& local = t.console.written;
  EXPECT_NE(local.find("Sysop CHAT active at 12:00"), std::string::npos);
  EXPECT_NE(local.find("\x1b[3;1f\x1b[1;32;40mh"), std::string::npos);
  // Afterwards the sysop's screen is a plain one again and nothing more is mirrored.
  EXPECT_TRUE(local.ends_with("\x1b[r\x1b[0;37;40m\x1b[2J\x1b[1;1H")) << Visible(local);
}

// ---- Shell -----------------------------------------------------------------------------

TEST(Shell, TheSysopsShellIsChargedButNotIdleAndTheScreenComesBack) {
  TimedDoor t;
  DoorState& s = t.door.state;
  t.console.shell_seconds = 5 * 60;  // longer than the 240-second inactivity limit
  ShowText(t.door, "Velvet's house", {.fg = 14, .bg = 1, .row = 5, .column = 10});
  const ScreenSnapshot before = t.door.screen.Cells();
  t.console.Press(0, Extended(kScanF5));
  // Both keys come due at 1 and 2 seconds, during the 300 seconds of the shell, and wait there
  // until it ends. The Enter answers the pause after the shell and the q answers the prompt.
  t.transport.Type("\r", 1);
  t.transport.Type("q", 1);
  PromptInput(t.door, kOneKey);
  EXPECT_EQ(s.Answer, "q");
  EXPECT_EQ(t.console.shells, 1);
  // Unlike a chat, the shell costs the caller its time: 60 - 5 = 55.
  EXPECT_EQ(s.MinutesLeft, 55);
  const std::string& sent = t.transport.sent;
  EXPECT_NE(sent.find("\x1b[1;31;40mSysop has exited to DOS ..."), std::string::npos) << Visible(sent);
  EXPECT_NE(sent.find("\x1b[1;36;40mI'm back. Thanks for waiting!"), std::string::npos);
  // The shell has the whole local screen, cleared before and after.
  const std::string whole = "\x1b[r\x1b[0;37;40m\x1b[2J\x1b[1;1H";
  const size_t first = t.console.written.find(whole);
  ASSERT_NE(first, std::string::npos);
  // The fake shell writes nothing, so the clearing before it and the one after it stand directly
  // next to each other.
  EXPECT_EQ(t.console.written.find(whole, first + whole.size()), first + whole.size());
  for (int i = 0; i < 23 * 80; ++i) EXPECT_EQ(t.door.screen.Cells()[i], before[i]) << i;
}

}  // namespace
}  // namespace corvanta
