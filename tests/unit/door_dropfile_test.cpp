// Drop files read, changed as a visit changes the door state, and written back byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"
#include "door/drop_files/drop_pcboard.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "fuzz/drop_codec_exercise.h"
#include "support/fakes.h"
#include "unit/door_dropfile_fixtures.h"

namespace corvanta {
namespace {

using testing::Visible;

// Minute 20 x 60 + 30 = 1230 of the day. It stands in for the log-on time where a reader takes the
// door's start instead of a line of the file.
const ClockTime kNow{1993, 12, 24, 20, 30, 0};

// The state as DoorInit leaves it before the reader runs, then the reader's work.
const DropFormat& ReadInto(DoorState& state, std::string_view path, const std::string& bytes) {
  // The format is chosen from the upper-cased path, so door.sys and DOOR.SYS are the same file
  // type. DropType is set before the reader runs because some readers take different fields
  // according to it.
  state.DropPath = Upper(path);
  const DropFormat* format = ChooseDropFormat(state.DropPath);
  EXPECT_NE(format, nullptr) << path;
  state.DropType = format->type;
  format->read(bytes, state, kNow);
  return *format;
}

// One visit in four steps: the fixture is read, check_read looks at the state, visit changes it as
// play would, and the written bytes must equal the file of the same name under expected/.
struct RoundTrip {
  const char* fixture;
  const char* path;  // where the BBS put it (the name chooses the format)
  std::function<void(const DoorState&)> check_read;
  std::function<void(DoorState&)> visit;
};

TEST(DropFile, LineFormatsGoBackAsReadWithTheVisitsChanges) {
  const RoundTrip cases[] = {
      {"com0-DOOR.SYS", "C:\\BBS\\DOOR.SYS",
       [](const DoorState& s) {
         EXPECT_EQ(s.ComPort, 0);
         EXPECT_TRUE(s.LocalOnly);
         EXPECT_EQ(s.Speed, "LOCAL");
         EXPECT_EQ(s.UserName, "Rosa Velvet");
         EXPECT_EQ(s.Node, 3);
         EXPECT_EQ(s.LastCallDate, "12-24-93");
         EXPECT_EQ(s.MinutesAllowed, 60);
         // 20:12 as minutes since midnight: 1200 + 12 = 1212.
         EXPECT_EQ(s.LogonMinute, 20 * 60 + 12);
         EXPECT_TRUE(s.ColourEnabled);
         EXPECT_TRUE(s.ErrorCorrected);
       },
       [](DoorState& s) { s.MinutesLeft = 48; }},
      {"com2-DOOR.SYS", "/bbs/node4/door.sys",
       [](const DoorState& s) {
         EXPECT_EQ(s.ComPort, 2);
         EXPECT_FALSE(s.LocalOnly);
         EXPECT_EQ(s.Speed, "38400");
         EXPECT_EQ(s.PortSpeed, "115200");
         EXPECT_TRUE(s.IsSysop);
         EXPECT_FALSE(s.ColourEnabled);
         EXPECT_EQ(s.TimesOn, 17);
         EXPECT_EQ(s.LogonTime, "20:30");  // line 44 empty: the time the door started
       },
       [](DoorState& s) {
         s.LocalDisplay = false;  // F9
         s.PrinterOn = true;      // F3
         s.SecurityLevel = 51;
         s.MinutesLeft = 20;
       }},
      {"synchronet_native-DOOR.SYS", "/sbbs/node2/DOOR.SYS",
       [](const DoorState& s) {
         EXPECT_EQ(s.ComPort, 1);
         EXPECT_EQ(s.UserName, "Velvet Rose");
         EXPECT_EQ(s.SecurityLevel, 50);
         EXPECT_EQ(s.Uploads, 3);
         EXPECT_EQ(s.Downloads, 41);
       },
       [](DoorState& s) {
         s.LocalDisplay = false;
         s.MinutesLeft = 47;
       }},
      {"enigma-DOOR.SYS", "/enigma/node2/DOOR.SYS",
       [](const DoorState& s) {
         EXPECT_EQ(s.Speed, "57600");
         EXPECT_EQ(s.MinutesAllowed, 256);
         EXPECT_FALSE(s.IsSysop);
       },
       [](DoorState& s) { s.MinutesLeft = 250; }},
      {"code5-CALLINFO.BBS", "C:\\WC\\CALLINFO.BBS",
       [](const DoorState& s) {
         EXPECT_EQ(s.Speed, "LOCAL");
         EXPECT_TRUE(s.LocalOnly);
         EXPECT_EQ(s.ComPort, 1);
         EXPECT_EQ(s.LogonTime, "20:12");
         EXPECT_EQ(s.LogonMinute, 20 * 60 + 12);
         EXPECT_EQ(s.LastCallDate, "12-24-93");
         EXPECT_TRUE(s.ErrorCorrected);
         EXPECT_EQ(s.PortSpeed, "38400");
         EXPECT_EQ(s.Node, 2);
         EXPECT_TRUE(s.ColourEnabled);
       },
       [](DoorState& s) {
         s.MinutesLeft = 44;
         s.MinutesOnline = 18;
       }},
      {"code7-CALLINFO.BBS", "C:\\WC\\CALLINFO.BBS",
       [](const DoorState& s) {
         EXPECT_EQ(s.Speed, "7");
         EXPECT_FALSE(s.LocalOnly);
         EXPECT_EQ(s.ComPort, 2);
         EXPECT_EQ(s.Node, 1);
         EXPECT_TRUE(s.IsSysop);
         EXPECT_FALSE(s.ColourEnabled);
       },
       [](DoorState& s) { s.MinutesLeft = 10; }},
      {"local-DORINFO.DEF", "C:\\RBBS\\DORINFO1.DEF",
       [](const DoorState& s) {
         EXPECT_EQ(s.Node, 1);
         EXPECT_EQ(s.ComPort, 1);
         EXPECT_TRUE(s.IsSysop);
         EXPECT_EQ(s.Speed, "LOCAL");
         EXPECT_EQ(s.UserName, "VELVET ROSE");
         EXPECT_EQ(s.FirstName, "VELVET");
         // DORINFO has no line for the last call or the number of calls, so these two are fallback
         // values.
         EXPECT_EQ(s.LastCallDate, "01-01-80");
         EXPECT_EQ(s.TimesOn, 1);
       },
       [](DoorState& s) { s.MinutesLeft = 45; }},
      {"remote-DORINFO.DEF", "/bbs/node3/DORINFO3.DEF",
       [](const DoorState& s) {
         EXPECT_EQ(s.Node, 3);
         EXPECT_EQ(s.ComPort, 2);
         EXPECT_EQ(s.Speed, "38400");
         EXPECT_EQ(s.PortSpeed, "38400");
         EXPECT_FALSE(s.LocalOnly);
         EXPECT_FALSE(s.ColourEnabled);
       },
       [](DoorState& s) { s.MinutesLeft = 10; }},
      {"SFDOORS.DAT", "C:\\SF\\SFDOORS.DAT",
       [](const DoorState& s) {
         EXPECT_EQ(s.Speed, "2400");
         EXPECT_TRUE(s.AnsiEnabled);
         // The time text is kept as the file has it, without padding to two digits.
         EXPECT_EQ(s.LogonTime, "8:5");
         EXPECT_EQ(s.LogonMinute, 20 * 60 + 30);  // the door's start, not line 15
         EXPECT_EQ(s.LastCallDate, "12-24-93");
         EXPECT_TRUE(s.ErrorCorrected);
         EXPECT_EQ(s.Node, 2);
       },
       [](DoorState& s) {
         s.MinutesLeft = 41;
         s.MinutesWithheld = 2;
       }},
      {"TRIBBS.SYS", "C:\\TRIBBS\\TRIBBS.SYS",
       [](const DoorState& s) {
         EXPECT_TRUE(s.IsSysop);
         EXPECT_EQ(s.FirstName, "Velvet");
         EXPECT_FALSE(s.AnsiEnabled);
         EXPECT_EQ(s.Speed, "LOCAL");
         EXPECT_EQ(s.PortSpeed, "LOCAL");
         EXPECT_EQ(s.SysopFirstName, "Marcus");
         EXPECT_EQ(s.SysopLastName, "Hale");
       },
       [](DoorState& s) {
         s.AnsiEnabled = true;  // the game always turns ANSI on
         s.MinutesLeft = 30;
       }},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.fixture);
    DoorState state;
    const DropFormat& format = ReadInto(state, c.path, DropFixture(c.fixture));
    c.check_read(state);
    c.visit(state);
    // A null writer marks a format that is read only; all the formats in this table can be
    // written.
    ASSERT_NE(format.write, nullptr);
    // Reading and writing use the same fixed time, so the result depends only on the fixture and
    // on the changes made by the visit.
    EXPECT_EQ(Visible(format.write(state, kNow)), Visible(DropFixture(std::string("expected/") + c.fixture)));
  }
}

// 4294967295 is 2^32 - 1, above the 32-bit signed maximum of 2147483647. If a writer sent these
// lines through LineNumber<int32_t>, the BBS would get the clamped value back, so they must be
// carried in something wider.
TEST(DropFile, CarriedNumbersKeepTheirValueBeyondThirtyTwoBits) {
  struct Case {
    const char* fixture;
    const char* path;
    size_t line;
  } cases[] = {
      {"code5-CALLINFO.BBS", "CALLINFO.BBS", 14},
      {"SFDOORS.DAT", "SFDOORS.DAT", 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::vector<std::string> lines = SplitLines(DropFixture(c.fixture));
    ASSERT_GE(lines.size(), c.line);
    // Line numbers in the table count from 1, the vector from 0.
    lines[c.line - 1] = "4294967295";
    DoorState state;
    const DropFormat& format = ReadInto(state, c.path, JoinCrLf(lines));
    EXPECT_EQ(SplitLines(format.write(state, kNow))[c.line - 1], " 4294967295");
  }
}

// The result is held to the range of a 16-bit integer, -32768 to 32767, whichever side of the
// colon is too long. Without the clamp the digits or the multiplication by 60 would overflow,
// which for signed integers is undefined.
TEST(DropFile, AnHourMinuteOfEndlessDigitsIsClampedNotOverflowed) {
  EXPECT_EQ(MinuteOfHourMinute("09:99999999999999999999"), 32767);
  EXPECT_EQ(MinuteOfHourMinute("99999999999999999999:09"), 32767);
  EXPECT_EQ(MinuteOfHourMinute("-9999999999:-99999999999999999999"), -32768);
  DoorState state;
  ReadInto(state, "DOOR.SYS", DropFixture("overflow-DOOR.SYS"));
  EXPECT_EQ(state.LogonMinute, 32767);
}

// DOOR.SYS is read first and USERINFO.DAT second into the same state. Where both have a value the
// later one stands: Speed is 38400 in this DOOR.SYS and ends as 14400. What USERINFO.DAT lacks,
// such as the COM port, survives from the first read.
TEST(DropFile, UserinfoReadsOverTheDoorSysBesideIt) {
  DoorState state;
  state.DropPath = "/BBS/NODE4/USERINFO.DAT";
  state.DropType = 8;
  ReadDoorSys(DropFixture("com2-DOOR.SYS"), state, kNow);
  // The neighbour's path keeps the directory's own case, which a case-sensitive file system needs.
  ASSERT_EQ(DoorSysBesideUserinfo("/bbs/node4/USERINFO.DAT"), "/bbs/node4/DOOR.SYS");
  const DropFormat& format = ReadInto(state, "/bbs/node4/USERINFO.DAT", DropFixture("USERINFO.DAT"));
  EXPECT_EQ(state.Speed, "14400");
  EXPECT_EQ(state.ComPort, 2);  // from DOOR.SYS
  EXPECT_TRUE(state.LocalDisplay);
  EXPECT_EQ(state.MinutesAllowed, 55);
  state.MinutesLeft = 40;
  EXPECT_EQ(Visible(format.write(state, kNow)), Visible(DropFixture("expected/USERINFO.DAT")));
}

// A visit that used no minutes writes back exactly what a clean file held.
TEST(DropFile, DoorSysThatIsAlreadyInWrittenFormIsUnchanged) {
  DoorState state;
  std::string written = DropFixture("expected/synchronet_native-DOOR.SYS");
  const DropFormat& format = ReadInto(state, "DOOR.SYS", written);
  // The caller has all the allowed minutes left, so the line for time remaining is written with
  // the value it was read with.
  state.MinutesLeft = state.MinutesAllowed;
  EXPECT_EQ(Visible(format.write(state, kNow)), Visible(written));
}

TEST(DropFile, Door32SysIsReadNeverWritten) {
  struct Case {
    const char* fixture;
    int16_t comm_type;
    int socket_handle;
    const char* speed;
    bool local;
    bool ansi;
    int32_t security;
    int16_t minutes;
  };
  // Comm type 0 makes the visit local and sets Speed to LOCAL. The handle is taken as a plain
  // number: 1408 is accepted without asking whether such a descriptor exists here.
  const Case cases[] = {
      {"synchronet_native-DOOR32.SYS", 2, 27, "38400", false, true, 50, 60},
      {"synchronet-DOOR32.SYS", 2, 1408, "38400", false, true, 50, 60},
      {"local-DOOR32.SYS", 0, -1, "LOCAL", true, false, 255, 1440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    DoorState state;
    const DropFormat& format = ReadInto(state, "/sbbs/node2/DOOR32.SYS", DropFixture(c.fixture));
    EXPECT_EQ(format.type, 11);
    EXPECT_EQ(format.write, nullptr);
    EXPECT_EQ(state.Drop.comm_type, c.comm_type);
    EXPECT_EQ(state.Drop.socket_handle, c.socket_handle);
    EXPECT_EQ(state.Speed, c.speed);
    EXPECT_EQ(state.LocalOnly, c.local);
    EXPECT_EQ(state.AnsiEnabled, c.ansi);
    // DOOR32.SYS has a single emulation line, so ANSI and colour are switched together.
    EXPECT_EQ(state.ColourEnabled, c.ansi);
    EXPECT_EQ(state.SecurityLevel, c.security);
    EXPECT_EQ(state.MinutesAllowed, c.minutes);
  }
  DoorState state;
  ReadInto(state, "DOOR32.SYS", DropFixture("synchronet_native-DOOR32.SYS"));
  EXPECT_EQ(state.UserName, "Veronica Rosenthal");  // the real name, not the alias
  EXPECT_EQ(state.Node, 2);
  // A handle that is no number is no handle, not descriptor 0.
  ReadInto(state, "DOOR32.SYS", "2\n\n38400\n");
  // The same state still held handle 27 from the file before, so the reader has to overwrite it
  // and not merely skip the empty line. Reading it as 0 would point the door at its standard
  // input.
  EXPECT_EQ(state.Drop.socket_handle, -1);
}

TEST(DropFile, ChainTxtIsReadNeverWritten) {
  DoorState state;
  const DropFormat& format = ReadInto(state, "C:\\WWIV\\CHAIN.TXT", DropFixture("CHAIN.TXT"));
  EXPECT_EQ(format.write, nullptr);
  EXPECT_EQ(state.UserName, "Velvet Rose");
  // The date keeps the slashes of the file; other formats in these tests give it with hyphens.
  EXPECT_EQ(state.LastCallDate, "12/24/93");
  EXPECT_EQ(state.SecurityLevel, 50);
  EXPECT_FALSE(state.IsSysop);
  EXPECT_TRUE(state.ColourEnabled);
  EXPECT_FALSE(state.LocalOnly);
  EXPECT_EQ(state.MinutesAllowed, 60);
  EXPECT_EQ(state.Speed, "2400");
  EXPECT_EQ(state.ComPort, 2);
  EXPECT_EQ(state.MinutesOnline, 12);
  EXPECT_EQ(state.Uploads, 3);
  EXPECT_EQ(state.Downloads, 41);
  EXPECT_EQ(state.Node, 1);

  DoorState keyboard;
  ReadInto(keyboard, "CHAIN.TXT", "1\n\nSysop\n\n\n\n\n\n\n\n\n\n1\n0\n1\n600\n\n\n\nKB\n");
  EXPECT_EQ(keyboard.Speed, "LOCAL");
  EXPECT_TRUE(keyboard.LocalOnly);
  EXPECT_TRUE(keyboard.IsSysop);
  EXPECT_FALSE(keyboard.ColourEnabled);
}

TEST(DropFile, GtuserSplitsItsOneLine) {
  DoorState state;
  const DropFormat& format = ReadInto(state, "C:\\GT\\GTUSER.BBS", DropFixture("GTUSER.BBS"));
  EXPECT_EQ(format.write, nullptr);
  EXPECT_EQ(state.SecurityLevel, 52);
  EXPECT_EQ(state.UserName, "VELVET ROSE");
  EXPECT_EQ(state.FirstName, "VELVET");
  EXPECT_TRUE(state.IsSysop);
  EXPECT_EQ(state.PortSpeed, "19200");
  EXPECT_EQ(state.Speed, "14400");
  EXPECT_TRUE(state.ColourEnabled);
  EXPECT_EQ(state.LastCallDate, "12-24-93");
  EXPECT_EQ(state.LogonTime, "20:12");
  // The shorter of 60 and 45, less the 18 minutes since log-on.
  EXPECT_EQ(state.MinutesAllowed, 27);

  // The first character is the security level, counted down from 62 through the digits, the
  // capitals and the small letters: 0 is 62, 9 is 53, A is 52, Z is 27, a is 26 and z is 1. A
  // character outside these gives 63.
  const std::pair<const char*, int32_t> levels[] = {{"0", 62}, {"9", 53}, {"A", 52}, {"Z", 27},
                                                    {"a", 26}, {"z", 1},  {"#", 63}};
  for (const auto& [first, level] : levels) {
    DoorState s;
    ReadInto(s, "GTUSER.BBS", std::string(first) + " X ; NO 2400,LOCAL TTY 01-01-94 30 30 00:00");
    EXPECT_EQ(s.SecurityLevel, level) << first;
    EXPECT_EQ(s.UserName, "X ");  // a lone ";" is no last name
    // The word LOCAL after the comma makes the visit local even though a speed of 2400 stands
    // before it.
    EXPECT_TRUE(s.LocalOnly);
  }
}

// Only the digit in the file name counts: /bbs/node7/dorinfo4.def is node 4. A name with no digit,
// or with 0, gives node 1, so a node is never 0.
TEST(DropFile, DorinfoNodeIsTheDigitInTheName) {
  const std::pair<const char*, int16_t> paths[] = {
      {"C:\\RBBS\\DORINFO1.DEF", 1},
      {"/bbs/node7/dorinfo4.def", 4},
      {"DORINFO.DEF", 1},
      {"DORINFO0.DEF", 1},
  };
  for (const auto& [path, node] : paths) {
    DoorState state;
    ReadInto(state, path, DropFixture("remote-DORINFO.DEF"));
    EXPECT_EQ(state.Node, node) << path;
  }
}

// The match is on the end of the path, so the directory does not matter, while anything after the
// name, as in DORINFO1.DEF.BAK, spoils it. DOOR32.SYS does not end in DOOR.SYS and keeps a type of
// its own. The numbers are those that go into DropType.
TEST(DropFile, ChoosesTheFormatByTheEndOfThePath) {
  const std::pair<const char*, int16_t> paths[] = {
      {"C:\\PCB\\PCBOARD.SYS", 1},
      {"C:\\PCB\\USERS.SYS", 2},
      {"/SBBS/NODE1/DOOR.SYS", 3},
      {"CALLINFO.BBS", 4},
      {"C:\\WWIV\\CHAIN.TXT", 5},
      {"C:\\RBBS\\DORINFO1.DEF", 6},
      {"DORINFO.DEF", 6},
      {"C:\\SF\\SFDOORS.DAT", 7},
      {"C:\\USERINFO.DAT", 8},
      {"GTUSER.BBS", 9},
      {"C:\\TRIBBS\\TRIBBS.SYS", 10},
      {"/SBBS/NODE1/DOOR32.SYS", 11},
      {"C:\\BBS\\EXITINFO.BBS", 0},
      {"DORINFO1.DEF.BAK", 0},
      {"", 0},
  };
  for (const auto& [path, type] : paths) {
    const DropFormat* format = ChooseDropFormat(path);
    // 0 stands for no format here; ChooseDropFormat itself returns null for a path it does not
    // know.
    EXPECT_EQ(format == nullptr ? 0 : format->type, type) << path;
  }
}

TEST(DropLines, ReadsAnyLineEndAndClampsNumbers) {
  // CR LF, LF and CR each end one line. When a count is asked for, missing lines are filled with
  // empty ones, so a reader can index up to that count without checking the length.
  EXPECT_EQ(ReadDropLines("a\r\n  b  \nc\rd", 6, Trimming::kTrimmed),
            (std::vector<std::string>{"a", "b", "c", "d", "", ""}));
  // Byte 0x1a, the DOS end-of-file mark, ends the file wherever it stands: the text after it is
  // lost, and the third line is filler. Blanks are kept in this mode.
  EXPECT_EQ(ReadDropLines(" a \r\nb\x1a\r\ngarbage", 3, Trimming::kAsRead),
            (std::vector<std::string>{" a ", "b", ""}));
  // With no fixed count nothing is filled up, but an empty line inside the file still counts, so
  // later lines keep their positions.
  EXPECT_EQ(ReadDropLines(" a \r\n\r\nb \x1a\r\ngarbage", kEveryDropLine, Trimming::kTrimmed),
            (std::vector<std::string>{"a", "", "b"}));
  // A number is read from the front of the line: leading blanks and trailing words are passed
  // over, values beyond the type stop at its limit, and a line without digits is 0.
  EXPECT_EQ(LineNumber<int16_t>("  70000 minutes"), 32767);
  EXPECT_EQ(LineNumber<int16_t>("-70000"), -32768);
  EXPECT_EQ(LineNumber<int32_t>("99999999999999999999999999"), 2147483647);
  EXPECT_EQ(LineNumber<int32_t>("GR"), 0);
  // The place of the sign is always written, a blank for zero and above, so a number in the file
  // takes one character more than its digits.
  EXPECT_EQ(WrittenNumber(7), " 7");
  EXPECT_EQ(WrittenNumber(-7), "-7");
  EXPECT_EQ(WrittenNumber(0), " 0");
}

// PCBoard: the type-1 visit reads PCBOARD.SYS and the caller's users-file record.
TEST(PcboardDropFiles, PcboardSysVisitWritesBackOnlyTheDoorsFields) {
  DoorState state;
  const DropFormat& format = ReadInto(state, "C:\\PCB\\PCBOARD.SYS", DropFixture("PCBOARD.SYS"));
  EXPECT_TRUE(state.LocalDisplay);
  EXPECT_TRUE(state.PageBell);
  EXPECT_FALSE(state.PrinterOn);
  EXPECT_TRUE(state.ErrorCorrected);
  EXPECT_TRUE(state.ColourEnabled);
  EXPECT_EQ(state.Speed, "LOCAL");
  EXPECT_EQ(state.PortSpeed, "38400");
  // This number says which record of the users file belongs to the caller, so PCBOARD.SYS has to
  // be read before that file can be.
  EXPECT_EQ(state.Drop.users_record_number, 7);
  EXPECT_EQ(state.FirstName, "VELVET");
  EXPECT_EQ(state.UserName, "VELVET ROSE");
  EXPECT_EQ(state.LogonMinute, 1212);
  EXPECT_EQ(state.LogonTime, "20:12");
  EXPECT_EQ(state.MinutesOnline, 5);
  EXPECT_EQ(state.MinutesAllowed, 45);
  EXPECT_EQ(state.Node, 2);
  EXPECT_EQ(state.ComPort, 2);

  // The security level, the last call and the number of calls come from the users record.
  ReadUsersRecord(DropFixture("users-record.bin"), state);
  EXPECT_EQ(state.SecurityLevel, 100);
  EXPECT_EQ(state.LastCallDate, "12-24-93");
  EXPECT_EQ(state.TimesOn, 142);

  state.LocalDisplay = false;  // F9
  state.SysopNextFlag = 'X';   // Alt-X
  state.SecurityLevel = 101;
  // The writer takes the minutes left from the state as they are, so the test keeps them
  // consistent: 45 allowed less 10 used is 35, and 5 minutes online plus 10 is 15.
  state.MinutesLeft = 35;  // 45 at the start, 10 used
  state.MinutesOnline = 15;
  std::string record = format.write(state, kNow);
  EXPECT_EQ(record.substr(0, 2), " 0");
  EXPECT_EQ(record[8], 'X');
  // 35 is 0x23, stored as two bytes with the low one first. The length is given to the string
  // because the second byte is NUL.
  EXPECT_EQ(record.substr(109, 2), std::string("\x23\x00", 2));
  // The 16 bytes after offset 128 are carried through untouched, so a record of 144 bytes goes
  // back at its full length.
  EXPECT_EQ(record.substr(128), "EXTRA-144-BYTES!");
  EXPECT_EQ(record, DropFixture("expected/PCBOARD.SYS"));
  std::string users = WriteUsersRecord(state);
  // The new security level is one binary byte at offset 107, not text; the cast keeps levels above
  // 127 from reading as negative.
  EXPECT_EQ(static_cast<uint8_t>(users[107]), 101);
  EXPECT_EQ(users, DropFixture("expected/users-record.bin"));

  state.SysopNextFlag = ' ';  // Alt-X again
  // A blank must be written over the X; leaving the byte alone would keep the flag from the
  // earlier press.
  EXPECT_EQ(format.write(state, kNow)[8], ' ');

  // The offset-80 text loses its blanks, and only its blanks.
  state.Drop.record.replace(80, 4, std::string(" \0A ", 4));
  // The NUL is not a blank, so it stays: the text closes up to the left and the field is filled
  // with blanks at its end.
  EXPECT_EQ(format.write(state, kNow).substr(80, 4), std::string("\0A  ", 4));
}

// PCBoard: the type-2 visit reads USERS.SYS, the PCBOARD.SYS beside it and the users file.
TEST(PcboardDropFiles, UsersSysVisitCarriesItsDetailsIntoTheUsersFile) {
  // The three sources are read in a fixed order into one state, with DropType 2 set by the first.
  // The later readers then leave alone what USERS.SYS has already given, such as the name and the
  // security level.
  DoorState state;
  const DropFormat& format = ReadInto(state, "C:\\PCB\\USERS.SYS", DropFixture("USERS.SYS"));
  EXPECT_EQ(state.UserName, "VELVET ROSE");
  EXPECT_EQ(state.SecurityLevel, 100);
  EXPECT_EQ(state.TimesOn, 17);
  ReadPcboardSys(DropFixture("PCBOARD.SYS"), state, kNow);
  EXPECT_EQ(state.UserName, "VELVET ROSE");
  EXPECT_EQ(state.MinutesOnline, 0);  // a USERS.SYS visit does not take it from PCBOARD.SYS
  ReadUsersRecord(DropFixture("users-record.bin"), state);
  EXPECT_EQ(state.SecurityLevel, 100);  // from USERS.SYS, not the users file
  EXPECT_EQ(state.Drop.pcboard.expiration, "931231");

  state.LocalDisplay = false;
  state.SecurityLevel = 101;
  state.MinutesLeft = 35;
  state.MinutesOnline = 15;
  state.SysopAdjustment = 4;
  state.MinutesWithheld = 2;
  // The visit ends 35 minutes after kNow, so a writer that used the start time in place of the
  // time passed to it would produce different bytes.
  const ClockTime at_end{1993, 12, 24, 21, 5, 0};
  EXPECT_EQ(WriteUsersRecord(state), DropFixture("expected/type2-users-record.bin"));
  EXPECT_EQ(WritePcboardSys(state, at_end), DropFixture("expected/type2-PCBOARD.SYS"));
  std::string users_sys = format.write(state, at_end);
  // The last two bytes, 1d 86, are 0x861d with the low byte first: 34333, the day number of the
  // expiration date 931231.
  EXPECT_EQ(users_sys.substr(220, 4), std::string("\x03\x00\x1d\x86", 4));
  EXPECT_EQ(users_sys, DropFixture("expected/USERS.SYS"));
}

TEST(PcboardDropFiles, PathsAndDayNumbers) {
  // 31 Dec 1993: (1993 x 36525 - 69397500) / 100 = 33968, + 31 + 334.
  EXPECT_EQ(PcboardDayNumber("931231"), 34333);
  // Two-digit years count from 1900: (1900 x 36525 - 69397500) / 100 is 0, so 1 January 1900 is
  // day 1. That leaves 0 free to mean no date, which is what an empty string gives.
  EXPECT_EQ(PcboardDayNumber("000101"), 1);
  EXPECT_EQ(PcboardDayNumber(""), 0);
  EXPECT_EQ(UsersFilePath(DropFixture("PCBOARD.DAT")), "C:\\PCB\\MAIN\\USERS");
  // A PCBOARD.DAT that ends before the line with the path gives an empty path, not an error.
  EXPECT_EQ(UsersFilePath("short\r\nfile\r\n"), "");
  // Records are 400 bytes long and counted from 1: (7 - 1) x 400 = 2400. Record 0 has no place in
  // the file, so there is no offset for it; the subtraction would otherwise go below zero.
  EXPECT_EQ(UsersRecordOffset(7), 2400u);
  EXPECT_EQ(UsersRecordOffset(0), std::nullopt);
  // Without a path of its own (null), PCBOARD.DAT is expected in the directory of the drop file,
  // whether that is PCBOARD.SYS or USERS.SYS. A given path replaces this, as the third check shows
  // for type 2.
  EXPECT_EQ(PcboardDatPath("C:\\PCB\\PCBOARD.SYS", 1, nullptr), "C:\\PCB\\PCBOARD.DAT");
  EXPECT_EQ(PcboardDatPath("C:\\PCB\\USERS.SYS", 2, nullptr), "C:\\PCB\\PCBOARD.DAT");
  EXPECT_EQ(PcboardDatPath("C:\\PCB\\USERS.SYS", 2, "D:\\PCB.DAT"), "D:\\PCB.DAT");
  EXPECT_EQ(PcboardSysBesideUsersSys("/pcb/node1/USERS.SYS"), "/pcb/node1/PCBOARD.SYS");
}

// Every prefix of every fixture goes through every reader and writer without harm.
TEST(DropFile, EveryPrefixOfEveryFixtureReads) {
  const char* fixtures[] = {"com0-DOOR.SYS",
                            "com2-DOOR.SYS",
                            "synchronet_native-DOOR.SYS",
                            "enigma-DOOR.SYS",
                            "synchronet-DOOR32.SYS",
                            "local-DOOR32.SYS",
                            "code5-CALLINFO.BBS",
                            "code7-CALLINFO.BBS",
                            "local-DORINFO.DEF",
                            "remote-DORINFO.DEF",
                            "CHAIN.TXT",
                            "SFDOORS.DAT",
                            "USERINFO.DAT",
                            "GTUSER.BBS",
                            "TRIBBS.SYS",
                            "PCBOARD.SYS",
                            "USERS.SYS",
                            "users-record.bin"};
  for (const char* name : fixtures) {
    const std::string bytes = DropFixture(name);
    // Both ends are included: length 0 is the empty file and bytes.size() the whole fixture. Each
    // cut in between may fall inside a line, a number or a binary field.
    for (size_t length = 0; length <= bytes.size(); ++length) {
      std::string_view prefix(bytes.data(), length);
      // The exercise returns an empty string when all went well and a description otherwise. The
      // assertion stops at the first bad cut, so one fault is not reported again for every longer
      // prefix.
      ASSERT_EQ(testing::ExerciseDropCodecs(prefix), "") << name << " cut at " << length;
    }
  }
}

// The shape check must not turn away real files. It looks at the form of the lines and not at
// their values, so even overflow-DOOR.SYS, with its endless digits, passes.
TEST(DropFileShape, EveryBbsSampleFitsTheFormatOfItsName) {
  const std::pair<const char*, const char*> samples[] = {
      {"CHAIN.TXT", "CHAIN.TXT"},
      {"SFDOORS.DAT", "SFDOORS.DAT"},
      {"TRIBBS.SYS", "TRIBBS.SYS"},
      {"USERINFO.DAT", "USERINFO.DAT"},
      {"GTUSER.BBS", "GTUSER.BBS"},
      {"code5-CALLINFO.BBS", "CALLINFO.BBS"},
      {"code7-CALLINFO.BBS", "CALLINFO.BBS"},
      {"local-DORINFO.DEF", "DORINFO1.DEF"},
      {"remote-DORINFO.DEF", "DORINFO2.DEF"},
      {"com0-DOOR.SYS", "DOOR.SYS"},
      {"com2-DOOR.SYS", "DOOR.SYS"},
      {"enigma-DOOR.SYS", "DOOR.SYS"},
      {"overflow-DOOR.SYS", "DOOR.SYS"},
      {"synchronet_native-DOOR.SYS", "DOOR.SYS"},
      {"local-DOOR32.SYS", "DOOR32.SYS"},
      {"synchronet-DOOR32.SYS", "DOOR32.SYS"},
      {"synchronet_native-DOOR32.SYS", "DOOR32.SYS"},
      {"synchronet_stdio-DOOR32.SYS", "DOOR32.SYS"},
      {"PCBOARD.SYS", "PCBOARD.SYS"},
  };
  for (const auto& [fixture, name] : samples) {
    SCOPED_TRACE(fixture);
    EXPECT_EQ(DropFileMisfit(*ChooseDropFormat(name), DropFixture(fixture)), std::nullopt);
  }
}

TEST(DropFileShape, AFileOfAnotherShapeNamesTheFirstLineThatDoesNotFit) {
  // This file serves both as the wrong shape for other names and, cut short, as an unfinished
  // DOOR.SYS.
  const std::string door_sys = DropFixture("synchronet_native-DOOR.SYS");
  struct Case {
    const char* name;
    std::string bytes;
    std::string misfit;
  };
  const Case cases[] = {
      {"DOOR32.SYS", door_sys, "line 1 \"COM1:\" is not a number"},
      {"DOOR.SYS", DropFixture("local-DOOR32.SYS"), "line 4 \"Corvanta Test BBS\" is not a number"},
      {"CHAIN.TXT", door_sys, "line 1 \"COM1:\" is not a number"},
      {"CALLINFO.BBS", DropFixture("CHAIN.TXT"), "line 1 \"7\" is not a caller's name"},
      {"DOOR.SYS", "", "the file is empty"},
      {"DOOR.SYS", "\r\n \r\n\x1a", "the file is empty"},
      {"USERINFO.DAT", "Velvet Rose\r\n14400\r\n\x1a\r\n\r\n\r\n\r\n\r\n\r\n\r\n",
       "it ends after line 2, and a USERINFO.DAT has at least 8 lines"},
      {"DOOR.SYS", door_sys.substr(0, door_sys.find("50\n142")),
       "it ends after line 14, and a DOOR.SYS has at least 20 lines"},
      {"DORINFO1.DEF", "BBS\nA\nB\nCOM1\n2400\n0\n\nROSE\nX\n1\n50\n60\n",
       "line 7 \"\" is not a caller's name"},
      {"TRIBBS.SYS", "1\n" + std::string(60, '\x01') + "\n",
       "line 2 \"" + std::string(40, '\x01') + "...\" is not a caller's name"},
  };
  for (const Case& c : cases) {
    // Several cases share a file name, so the expected message is added to tell them apart in a
    // failure.
    SCOPED_TRACE(c.name + (" " + c.misfit));
    EXPECT_EQ(DropFileMisfit(*ChooseDropFormat(c.name), c.bytes), c.misfit);
  }
}

}  // namespace
}  // namespace corvanta
