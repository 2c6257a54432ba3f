// PromptInput's line editor and the visit supervision around it, on the scripted fake door.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>

#include "door/prompts/input.h"
#include "door/rendering/sysop_console.h"
#include "door/system/hangup_signals.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeDoor;
using testing::Visible;
using namespace std::string_literals;

// Prompt shapes the game uses.
const PromptOptions kHotKey{.max_length = 1, .timeout = 240, .return_when_full = 1, .row = 22, .column = 1};
const PromptOptions kLine{.max_length = 0, .answer_fg = 15, .row = 1, .column = 1, .echo = 1};

// Runs a prompt that must end the visit; returns the clock's reading when the exit began.
double ExpectVisitEnds(FakeDoor& f, const PromptOptions& options) {
  double exit_at = -1;
  f.door.on_visit_end = [&](VisitEnd) { exit_at = f.clock.Elapsed(); };
  EXPECT_THROW(PromptInput(f.door, options), DoorExit);
  return exit_at;
}

TEST(PromptInput, HotKeyIsTheFirstKeyNotEchoedThenANewLine) {
  FakeDoor f;
  f.transport.Type("y", 5);
  PromptInput(f.door, kHotKey);
  EXPECT_EQ(f.door.state.Answer, "y");
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[22;1f\x1b[1;37;40m\x1b[0m\r\n"));
  EXPECT_EQ(f.door.state.CursorRow, 23);
}

TEST(PromptInput, EchoesInTheAnswerColoursAndShowsMarkupLiterally) {
  FakeDoor f;
  f.transport.Type("^x\r");
  PromptInput(f.door,
              {.max_length = 10, .answer_fg = 10, .prompt = "Name: ", .row = 5, .column = 1, .echo = 1});
  EXPECT_EQ(f.door.state.Answer, "^x");
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[5;1f\x1b[1;37;40mName: \x1b[0m"
                                       "\x1b[5;7f\x1b[1;32;40m^\x1b[0m"
                                       "\x1b[5;8f\x1b[1;32;40mx\x1b[0m\r\n"));
}

TEST(PromptInput, AFullAnswerRefusesMoreWithABellUntilEnter) {
  FakeDoor f;
  f.transport.Type(std::string(20, 'a') + "bc\r");
  PromptInput(f.door, {.max_length = 20, .return_when_full = 0, .row = 1, .column = 1, .echo = 1});
  EXPECT_EQ(f.door.state.Answer, std::string(20, 'a'));
  const std::string bell = "\x1b[1;21f\x1b[1;37;40m\x1b[0m\a";
  EXPECT_EQ(Visible(f.Sent().substr(f.Sent().size() - 2 * bell.size() - 2)), Visible(bell + bell + "\r\n"));
}

TEST(PromptInput, ReturnWhenFullEndsAtTheLastCharacter) {
  FakeDoor f;
  f.transport.Type("abcdef");
  PromptInput(f.door, {.max_length = 4, .return_when_full = 1, .echo = 1});
  EXPECT_EQ(f.door.state.Answer, "abcd");
}

TEST(PromptInput, NoFinalNewlineIsHonouredOnceAndCleared) {
  FakeDoor f;
  f.door.state.NoFinalNewline = true;
  f.transport.Type("k");
  PromptInput(f.door, {.max_length = 1, .return_when_full = 1, .row = 3, .column = 1});
  EXPECT_EQ(Visible(f.Sent()), Visible("\x1b[3;1f\x1b[1;37;40m\x1b[0m"));
  EXPECT_FALSE(f.door.state.NoFinalNewline);
}

TEST(PromptInput, BackspaceEditsButNeverBeyondTheStart) {
  struct Case {
    const char* name;
    std::string typed;
    std::string answer;
  };
  const Case cases[] = {
      {"backspace on an empty first line does nothing", "\b\bab\r", "ab"},
      {"the last character goes", "abc\b\r", "ab"},
      {"DEL, which terminals send for Backspace, is backspace too",
       "abc\x7f\x7f"
       "d\r",
       "ad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDoor f;
    f.transport.Type(c.typed);
    PromptInput(f.door, kLine);
    EXPECT_EQ(f.door.state.Answer, c.answer);
  }
  FakeDoor f;
  f.transport.Type("ab\b\r");
  PromptInput(f.door, kLine);
  // The erase goes right after the echo of "b".
  EXPECT_NE(f.Sent().find("b\x1b[0m\b \b\r\n"), std::string::npos) << Visible(f.Sent());
  EXPECT_EQ(f.door.screen.RowText(1).substr(0, 3), "a  ");
}

// 70 "a", a space and 8 "b" fill columns 1 to 79: the cursor reaches column 80 and "bbbbbbbb" wraps.
const std::string kFirstLine = std::string(70, 'a') + " ";
const std::string kWrappedWord = "bbbbbbbb";

TEST(PromptInput, WordWrapMovesTheLastWordAndKeepsTheSpace) {
  FakeDoor f;
  f.transport.Type(kFirstLine + kWrappedWord + "cc\r");
  PromptInput(f.door, kLine);
  EXPECT_EQ(f.door.state.Answer, kFirstLine + kWrappedWord + "cc");
  EXPECT_EQ(f.door.screen.RowText(1), kFirstLine + std::string(9, ' '));
  EXPECT_EQ(f.door.screen.RowText(2).substr(0, 11), "bbbbbbbbcc ");
  // The word is blanked where it was, with the new line in the same write.
  EXPECT_NE(f.Sent().find("\x1b[1;72f\x1b[1;37;40m        \x1b[0m\r\n"), std::string::npos);
}

TEST(PromptInput, BackspaceOnAnEmptyContinuationLineReturnsToThePreviousLine) {
  FakeDoor f;
  // Erase the wrapped word, go back up (nothing deleted), then delete the trailing space.
  f.transport.Type(kFirstLine + kWrappedWord + std::string(8, '\b') + "\b" + "\b" + "\r");
  PromptInput(f.door, kLine);
  EXPECT_EQ(f.door.state.Answer, std::string(70, 'a'));
  // The caller's cursor was put back at the end of the first line, after its space.
  EXPECT_NE(f.Sent().find("\x1b[1;72f\x1b[1;37;40m\x1b[0m\b \b"), std::string::npos) << Visible(f.Sent());
}

TEST(PromptInput, AWordlessLineDoesNotWrap) {
  FakeDoor f;
  f.transport.Type(std::string(85, 'x') + "\r");
  PromptInput(f.door, kLine);
  EXPECT_EQ(f.door.state.Answer, std::string(85, 'x'));
  EXPECT_EQ(f.door.screen.RowText(2), std::string(80, ' '));
}

TEST(PromptInput, ThePromptsOwnTimeoutAnswersMinusOneWithoutNewline) {
  FakeDoor f;
  f.transport.carrier_lost_after_input = false;
  PromptInput(f.door, {.max_length = 1, .timeout = -180, .return_when_full = 1, .row = 22, .column = 1});
  EXPECT_EQ(f.door.state.Answer, "-1");
  EXPECT_EQ(f.clock.Elapsed(), 181);
  EXPECT_EQ(f.Sent().find("\r\n"), std::string::npos);
}

// A waiting prompt sleeps from one due check to the next instead of waking every second, and
// a key still ends the sleep at once.
TEST(PromptInput, AnIdlePromptWakesOnlyForWhatIsDue) {
  for (bool local : {true, false}) {
    SCOPED_TRACE(local ? "local visit" : "remote caller");
    FakeDoor f;
    const double start = 17;  // minutes do not begin with the prompt's half-minutes
    f.clock.Advance(start);
    f.door.state.RemoteCaller = !local;
    f.transport.carrier_lost_after_input = false;
    // The caller's key ends the remote wait; the local visit's prompt gives up at its limit.
    if (!local) f.transport.Type("y", 95.5);
    PromptInput(f.door, {.max_length = 1, .timeout = local ? 95 : 0, .return_when_full = 1});
    EXPECT_EQ(f.door.state.Answer, local ? "-1" : "y");
    EXPECT_EQ(f.clock.Elapsed(), start + (local ? 96 : 95.5));
    // The refresh at 30, 60 and 90 seconds and the minute at 43 and 103; a remote caller's
    // connection is also looked at as each reset window opens, at 50 seconds of silence.
    const auto& w = f.clock.waits_begun;
    for (double from : {0.0, 30.0, 60.0}) {
      const auto in_span = std::count_if(
          w.begin(), w.end(), [&](double t) { return t >= start + from && t < start + from + 30; });
      EXPECT_LE(in_span, 3) << "from " << from;
    }
    EXPECT_EQ(f.transport.opens, 0);
  }
}

// Closing and reopening would hand a pseudo-terminal caller a cooked terminal for a while.
TEST(PromptInput, TheResetWindowsLeaveTheConnectionAsItIs) {
  FakeDoor f;
  f.transport.carrier_lost_after_input = false;
  f.transport.open = true;
  PromptInput(f.door, {.timeout = 130});
  EXPECT_EQ(f.transport.opens, 0);
  EXPECT_TRUE(f.transport.open);
  EXPECT_EQ(f.clock.Elapsed(), 131);  // no pause in the windows either
}

TEST(PromptInput, OnlyALocalVisitGoesWithoutCarrier) {
  struct Case {
    const char* name;
    bool local_only;
    bool remote_caller;
    bool ends;
  };
  const Case cases[] = {
      {"a drop file that says local", true, true, true},
      {"a remote caller", false, true, true},
      {"a LOCAL visit", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDoor f;
    f.door.state.LocalOnly = c.local_only;
    f.door.state.RemoteCaller = c.remote_caller;
    if (c.ends) {
      EXPECT_EQ(ExpectVisitEnds(f, {.timeout = 10}), 0);
      EXPECT_NE(f.console.written.find("Carrier lost ..."), std::string::npos);
    } else {
      PromptInput(f.door, {.timeout = 10});
      EXPECT_EQ(f.door.state.Answer, "-1");
    }
  }
}

TEST(CheckTime, KeyboardTimeoutEndsTheVisitWithItsMessage) {
  struct Case {
    int16_t limit;
    int16_t effective;
    std::string text;
    int column;
  };
  const Case cases[] = {
      {240, 240, "Keyboard timeout after 4.0 minutes . . .", 20},
      {90, 90, "Keyboard timeout after 1.50 minutes . . .", 19},
      {30, 300, "Keyboard timeout after 5.0 minutes . . .", 20},  // below 60 means 300
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    FakeDoor f;
    f.transport.carrier_lost_after_input = false;
    f.door.state.InactivityLimit = c.limit;
    // The prompt's own limit guards the test: a missed time-out would answer "-1" instead.
    const double exit_at = ExpectVisitEnds(f, {.timeout = 600, .row = 22, .column = 1});
    EXPECT_EQ(exit_at, c.effective + 1 + 3);  // the message stays 3 seconds
    const std::string shown =
        "\x1b[23;" + std::to_string(c.column) + "f\x1b[1;31;40m" + c.text + "\x1b[0m\a\r\n";
    EXPECT_NE(f.Sent().find(shown), std::string::npos) << Visible(f.Sent());
  }
}

TEST(CheckTime, TypingRestartsTheInactivityCount) {
  FakeDoor f;
  f.transport.carrier_lost_after_input = false;
  f.transport.Type("a", 200);
  const double exit_at = ExpectVisitEnds(f, {.max_length = 5, .timeout = 900, .echo = 1});
  EXPECT_EQ(exit_at, 200 + 241 + 3);
}

TEST(CheckTime, IdleTimeCountsAcrossMidnight) {
  FakeDoor f;
  f.clock.Advance(11 * 3600 + 59 * 60);  // 23:59:00
  f.door.state.DoorStartMinute = f.door.state.LogonMinute = MinuteOfDay(f.clock.Now());
  f.transport.carrier_lost_after_input = false;
  const double exit_at = ExpectVisitEnds(f, {.timeout = 600, .row = 22, .column = 1});
  EXPECT_EQ(exit_at - 11 * 3600 - 59 * 60, 241 + 3);
  EXPECT_NE(f.Sent().find("Keyboard timeout"), std::string::npos);
  EXPECT_EQ(f.door.state.MinutesUsed, 4);
}

TEST(CheckTime, ExpiredTimeEndsTheVisitEvenWithoutALocalDisplay) {
  FakeDoor f;
  f.door.console = nullptr;
  f.door.state.LocalDisplay = false;
  f.door.state.MinutesAllowed = 3;
  f.transport.carrier_lost_after_input = false;
  const double exit_at = ExpectVisitEnds(f, {.timeout = 600, .row = 5, .column = 1});
  // At two minutes used one is left, which is below two.
  EXPECT_EQ(exit_at, 120);
  EXPECT_NE(f.Sent().find("\x1b[6;23f\x1b[1;31;40mSorry, but your time has expired!\x1b[0m\a\r\n"),
            std::string::npos)
      << Visible(f.Sent());
}

TEST(AccountTime, AVisitPastMidnightCountsItsMinutes) {
  FakeDoor f;
  f.clock.Advance(11 * 3600 + 50 * 60);  // 23:50
  DoorState& s = f.door.state;
  s.DoorStartMinute = MinuteOfDay(f.clock.Now());
  s.LogonMinute = s.DoorStartMinute - 10;
  s.MinutesAllowed = 60;
  s.SysopAdjustment = -5;
  s.MinutesWithheld = 2;
  f.clock.Advance(20 * 60);  // 00:10
  AccountTime(f.door);
  EXPECT_EQ(s.MinutesUsed, 20);
  EXPECT_EQ(s.MinutesOnline, 30);
  EXPECT_EQ(s.MinutesLeft, 60 + 5 - 20 - 2);
  s.MinutesAllowed = 10;
  AccountTime(f.door);
  EXPECT_EQ(s.MinutesLeft, 0);  // never below 0
}

TEST(PromptInput, DropsWhatTheCallersTerminalSendsThatIsNotTyping) {
  struct Case {
    const char* name;
    std::string typed;
  };
  const Case cases[] = {
      {"bytes 128 to 255", "\x80o\xffk\xb0\r"},
      {"the arrow keys", "\x1b[Ao\x1b[Bk\x1bOC\r"},
      {"a sequence with parameters", "\x1b[1;5Dok\r"},
      {"NUL and LF", "o\0k\n\r"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDoor f;
    f.transport.Type(c.typed);
    PromptInput(f.door, {.max_length = 10, .row = 1, .column = 1, .echo = 1});
    EXPECT_EQ(f.door.state.Answer, "ok");
  }
  // ESC followed by a plain letter is no sequence: the letter is typed.
  FakeDoor f;
  f.transport.Type("\x1bok\r");
  PromptInput(f.door, {.max_length = 10, .echo = 1});
  EXPECT_EQ(f.door.state.Answer, "ok");
  // A telnet CR NUL: the NUL after Enter never reaches the next answer.
  f.transport.Type("x\r"s + '\0' + "y\r");
  PromptInput(f.door, {.max_length = 10, .echo = 1});
  PromptInput(f.door, {.max_length = 10, .echo = 1});
  EXPECT_EQ(f.door.state.Answer, "y");
}

TEST(PromptInput, TheSysopTypesIntoTheSameAnswer) {
  FakeDoor f;
  f.transport.carrier_lost_after_input = false;
  // An extended key (Up: 0 then 72) goes to the sysop keys and is not typed.
  f.console.keys = {'h', 0, 72, 'i', 13};
  PromptInput(f.door, {.max_length = 5, .echo = 1});
  EXPECT_EQ(f.door.state.Answer, "hi");
}

TEST(CarrierLost, TheCallerHangingUpEndsTheVisitWithTheLocalNotice) {
  FakeDoor f;
  f.transport.Type("ab");  // and then the carrier is gone
  EXPECT_THROW(PromptInput(f.door, {.max_length = 5, .echo = 1}), DoorExit);
  EXPECT_NE(f.console.written.find("\x1b[10;20H\x1b[1;31;40mCarrier lost ...\x1b[1;36;40m Loading Test BBS"),
            std::string::npos)
      << Visible(f.console.written);
  EXPECT_EQ(f.Sent().find("Carrier lost"), std::string::npos);
}

TEST(CarrierLost, AHangUpSignalEndsTheVisitAtTheNextPass) {
  InstallHangupSignals();
  FakeDoor f;
  f.door.state.RemoteCaller = false;  // the sysop's own terminal went away
  std::raise(SIGHUP);
  const double exit_at = ExpectVisitEnds(f, {.timeout = 10});
  ClearHangupForTest();
  EXPECT_NE(f.console.written.find("Carrier lost ..."), std::string::npos);
  EXPECT_EQ(exit_at, 0);
}

TEST(PressEnterPause, WaitsForOneKeyOnRow23AndClearsItAfter) {
  FakeDoor f;
  f.door.state.CursorRow = 5;
  f.transport.Type("\r");
  PressEnterPause(f.door);
  EXPECT_NE(f.Sent().find("\x1b[23;26f\x1b[1;31;40m Press <"), std::string::npos) << Visible(f.Sent());
  EXPECT_EQ(f.Sent().find("\r\n"), std::string::npos);  // the key ends it without a new line
  EXPECT_EQ(f.door.screen.RowText(23), std::string(80, ' '));
  EXPECT_EQ(f.door.state.CursorRow, 23);
  EXPECT_EQ(f.door.state.CursorColumn, 1);

  FakeDoor plain;
  plain.door.state.AnsiEnabled = false;
  plain.transport.Type("x");
  PressEnterPause(plain.door);
  EXPECT_EQ(plain.door.state.Answer, "x");
  EXPECT_NE(plain.Sent().find(std::string(27, ' ') + " Press <ENTER> to Continue \r\n"), std::string::npos)
      << Visible(plain.Sent());
}

}  // namespace
}  // namespace corvanta
