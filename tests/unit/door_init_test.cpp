// Start-up: the local visit, the configuration and drop-file failures, the multi-file
// formats and the caller's connection.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "door/ending/exit_door.h"
#include "door/rendering/output.h"
#include "door/system/file_layer.h"
#include "door/transport/connection.h"
#include "support/fakes.h"
#include "unit/door_dropfile_fixtures.h"
#include "unit/door_start_fixture.h"

namespace corvanta {
namespace {

using testing::DoorStart;

// Set (or unset, with nullopt) one environment variable for the length of a test.
class ScopedEnv {
 public:
  // Copies the old value into a string before changing anything, because the pointer from getenv
  // may stop being valid once setenv or unsetenv runs.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Puts the variable back as it was found. One that was absent is removed again rather than set
  // to an empty text, and this also runs when an ASSERT leaves the test early.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Kept as a bare pointer and used again in the destructor, so the name must outlive the object;
  // the tests pass string literals.
  const char* name_;
  // Empty means that the variable did not exist before, which differs from existing with an empty
  // value.
  std::optional<std::string> old_;
};

// Overwrites as many bytes as the text has, so the record keeps its length as long as the text
// ends inside it. Five characters at offset 124 of a 128-byte record would make it 129 bytes long.
void PutText(std::string& record, size_t offset, const std::string& text) {
  record.replace(offset, text.size(), text);
}

// Stores 16 bits with the low byte first: 45 at offset 109 becomes the bytes 45 and 0, the pair
// that the round-trip test reads back after the visit.
void PutInt16(std::string& record, size_t offset, int value) {
  record[offset] = static_cast<char>(value & 0xFF);
  record[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

class DoorInitTest : public DoorStart {
 protected:
  // PCBOARD.SYS of caller record 2 with 45 minutes left and the given connect speed.
  static std::string PcboardSys(const std::string& speed = "38400") {
    // Starts from blanks, so a field not set below reads as spaces, and the length is the 128
    // bytes that the round-trip test expects to find again.
    std::string record(128, ' ');
    PutText(record, 0, "-1 0 0 0");
    PutText(record, 9, " 0Y");
    PutText(record, 13, "38400");
    // Five blanks here make the record of a caller without a connect speed.
    PutText(record, 18, speed);
    // Record numbers count from 1: record 2 of the 400-byte users records begins at (2 - 1) * 400
    // = 400, where UsersFile puts the caller.
    PutInt16(record, 23, 2);
    PutText(record, 25, "VELVET");
    PutText(record, 56, "11:50");
    PutText(record, 84, "VELVET ROSE");
    PutInt16(record, 109, 45);
    record[111] = 2;
    record[125] = '1';
    return record;
  }
  // A users file of three records; the caller's (the second) has security level 100.
  static std::string UsersFile() {
    // The neighbours are solid 'x', so a write that strays outside the caller's record shows up in
    // a plain comparison.
    std::string file(3 * 400, 'x');
    std::string mine(400, ' ');
    PutText(mine, 87, "931224");
    mine[107] = 100;
    // The replacement is as long as what it replaces; otherwise the third record would move away
    // from offset 800.
    file.replace(400, 400, mine);
    return file;
  }
  void PutPcboardDat() {
    std::string dat;
    for (int line = 1; line <= 28; ++line) dat += "\r\n";
    Put("pcboard.dat", dat + "users\r\n");
    Put("users", UsersFile());
  }
};

// StartDoor answers -1 when the visit can go on and 1 when the start has failed. The success tests
// assert it, since the state means little after a failed start.
TEST_F(DoorInitTest, LocalVisitNeedsNoFiles) {
  state().CommandLine = "LOCAL";
  // Emptied so that the "SysOp" expected below has to come from the start itself.
  state().FirstName.clear();
  ASSERT_EQ(StartDoor(), -1);
  const DoorState& s = state();
  EXPECT_EQ(s.UserName, "SysOp");
  EXPECT_EQ(s.FirstName, "SysOp");
  EXPECT_EQ(s.MinutesAllowed, 999);
  EXPECT_EQ(s.BbsName, "Local");
  EXPECT_EQ(s.Speed, "LOCAL");
  EXPECT_TRUE(s.LocalOnly);
  EXPECT_TRUE(s.IsSysop);
  EXPECT_EQ(s.LogonTime, "12:00");
  // The fake clock begins at 12:00, and 12 * 60 = 720 minutes after midnight.
  EXPECT_EQ(s.LogonMinute, 720);
  EXPECT_EQ(s.DoorStartMinute, 720);
  EXPECT_EQ(s.LastCallDate, "122226");
  EXPECT_EQ(fake_.transport.opens, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{}));
}

// A command line of blanks counts as naming no file. The failure is told on the local console and
// held for three seconds of fake time; nothing goes to the caller and no log is made.
TEST_F(DoorInitTest, NoConfigurationFileNamed) {
  state().CommandLine = "   ";
  EXPECT_EQ(StartDoor(), 1);
  EXPECT_NE(
      fake_.console.written.find("\x1b[20;20H\x1b[0m\x1b[1;37;40mNo Configuration file has been specified!"),
      std::string::npos);
  EXPECT_NE(fake_.console.written.find('#'), std::string::npos);
  EXPECT_EQ(fake_.clock.Elapsed(), 3);
  EXPECT_EQ(fake_.transport.sent, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{}));  // no log
}

// No configuration is written here, so the start fails on opening it. Unlike a missing name, this
// failure goes to the error log, stamped two seconds after the clock's noon.
TEST_F(DoorInitTest, MissingConfigurationFileIsReported) {
  EXPECT_EQ(StartDoor(), 1);
  EXPECT_EQ(Get("QUORVEX.ERR"), "Quorvex: ERROR #  53  in Line 10  ON 12-22-2026 AT 12:00:02\r\n");
}

// The drop file's type is taken from its name, and EXITINFO.BBS is not among those listed. The
// console is compared as a whole, so extra output fails the test too, and the directory listing
// shows that no log was written.
TEST_F(DoorInitTest, UnknownDropFileNameEndsWithTheThreeLines) {
  WriteConfig("/bbs/node1/EXITINFO.BBS");
  EXPECT_EQ(StartDoor(), 1);
  EXPECT_EQ(fake_.console.written,
            "\a\x1b[0m\r\n"
            "\x1b[0m\x1b[1;37;40mConfiguration error!  You must specify the path to one of the "
            "following:\x1b[0m\r\n"
            "\x1b[0m\x1b[1;37;40mUSERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,\x1b[0m\r\n"
            "\x1b[0m\x1b[1;37;40mDORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS, or "
            "DOOR32.SYS.\x1b[0m\r\n");
  EXPECT_EQ(fake_.clock.Elapsed(), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"corvant.cfg"}));
}

// The variable expands to "Node2/", giving "Node2/door.sys". The state shows the path in capitals,
// yet the file is found inside "Node2": on a case-sensitive file system, opening the capitalised
// path would miss it. The file name itself matches although it is stored as DOOR.SYS.
TEST_F(DoorInitTest, DropPathKeepsTheCaseOfItsDirectories) {
  ScopedEnv dir("PCBDIR", "Node2/");
  std::filesystem::create_directory("Node2");
  WriteConfig("%PCBDIR%door.sys");
  Put("Node2/DOOR.SYS", DoorSys());
  ASSERT_EQ(StartDoor(), -1);
  EXPECT_EQ(state().DropType, 3);
  EXPECT_EQ(state().DropPath, "NODE2/DOOR.SYS");
  EXPECT_EQ(state().UserName, "VELVET ROSE");
  EXPECT_EQ(state().SysopName, "Sam Sysop");
  EXPECT_FALSE(state().LocalOnly);
  EXPECT_EQ(fake_.transport.opens, 1);
}

// BBS packages write a local port for callers on standard input and output: what the drop
// file says decides what goes back to the BBS, never whether the caller is reached.
TEST_F(DoorInitTest, ADropFileThatSaysLocalStillReachesTheCaller) {
  std::string callinfo = DropFixture("code7-CALLINFO.BBS");
  // If the fixture lost its "COM2:", find would return npos and replace would throw, so the case
  // cannot quietly turn into one with a port.
  callinfo.replace(callinfo.find("COM2:"), 5, "");  // WWIV's: no COM port on the port line
  struct Case {
    const char* name;
    const char* path;
    std::string bytes;
  };
  const Case cases[] = {
      {"DOOR.SYS on COM0:", "door.sys", DoorSys("COM0:")},
      {"DOOR32.SYS of comm type 0", "door32.sys",
       "0\n-1\n38400\nSynchronet BBS\n7\nVeronica Rosenthal\nVelvet Rose\n50\n60\n1\n2\n"},
      {"CALLINFO.BBS without a port", "callinfo.bbs", callinfo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fake door, whose count of opens keeps growing. Each case therefore
    // compares with the count before its own start and empties the sent bytes first.
    const int opens_before = fake_.transport.opens;
    fake_.transport.sent.clear();
    WriteConfig(c.path);
    Put(c.path, c.bytes);
    ASSERT_EQ(StartDoor(), -1);
    EXPECT_TRUE(state().LocalOnly);
    EXPECT_TRUE(state().RemoteCaller);
    EXPECT_EQ(fake_.transport.opens, opens_before + 1);
    // Being flagged as local must not silence the output: the erase sequence has to arrive at the
    // caller's side.
    ClearScreen(door());
    EXPECT_NE(fake_.transport.sent.find("\x1b[2J"), std::string::npos);
  }
}

// A connection that cannot be used is a notice and not a failure: the message stays for five
// seconds and the start still answers -1.
TEST_F(DoorInitTest, UnusableConnectionIsSaidAndTheVisitGoesOn) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  fake_.transport.usable = false;
  ASSERT_EQ(StartDoor(), -1);
  EXPECT_NE(fake_.console.written.find("\x1b[10;25f\x1b[1;31;40m\x1b[5;31;40mFossil driver not initialized!"),
            std::string::npos);
  EXPECT_EQ(fake_.clock.Elapsed(), 5);
}

// With no first name in the state, the start takes the full name up to its first blank: "VELVET
// ROSE" gives "VELVET".
TEST_F(DoorInitTest, FirstNameFromTheFullName) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  state().FirstName.clear();
  ASSERT_EQ(StartDoor(), -1);
  EXPECT_EQ(state().FirstName, "VELVET");
}

// The two lines added to the configuration are the port and the node, and the state must end up
// with these values, 3 and 4.
TEST_F(DoorInitTest, GtuserTakesPortAndNodeFromTheConfiguration) {
  WriteConfig("GTUSER.BBS", "3\r\n4\r\n");
  Put("GTUSER.BBS", "A VELVET ROSE X 9600,9600 ANSI 12-24-93 X 60 60 12:00\r\n");
  ASSERT_EQ(StartDoor(), -1);
  EXPECT_EQ(state().DropType, 9);
  EXPECT_EQ(state().ComPort, 3);
  EXPECT_EQ(state().Node, 4);
}

// Two starts in one test: the first fails for want of DOOR.SYS, the second finds it. The type
// stays 8, that of USERINFO.DAT, although DOOR.SYS is read as well.
TEST_F(DoorInitTest, UserinfoReadsTheDoorSysBesideItFirst) {
  WriteConfig("userinfo.dat");
  Put("userinfo.dat", DropFixture("USERINFO.DAT"));
  EXPECT_EQ(StartDoor(), 1);
  // The missing DOOR.SYS is reported as DOOR.SYS's own.
  EXPECT_EQ(Get("QUORVEX.ERR"), "Quorvex: ERROR #  53  in Line 30  ON 12-22-2026 AT 12:00:05\r\n");

  std::filesystem::remove("QUORVEX.ERR");
  Put("door.sys", DoorSys());
  ASSERT_EQ(StartDoor(), -1);
  EXPECT_EQ(state().DropType, 8);
  EXPECT_EQ(state().SecurityLevel, 50);  // from DOOR.SYS
}

TEST_F(DoorInitTest, PcboardRoundTripRewritesOnlyTheCallersRecord) {
  // An inherited PCBDAT would send the start to another file than the pcboard.dat written here.
  ScopedEnv no_pcbdat("PCBDAT", std::nullopt);
  WriteConfig("pcboard.sys");
  Put("pcboard.sys", PcboardSys());
  PutPcboardDat();
  ASSERT_EQ(StartDoor(), -1);
  EXPECT_EQ(state().DropType, 1);
  EXPECT_EQ(state().SecurityLevel, 100);
  EXPECT_EQ(state().MinutesAllowed, 45);
  // The users record holds the date as "931224", year first; the state has it rearranged as month,
  // day and year.
  EXPECT_EQ(state().LastCallDate, "12-24-93");

  state().SecurityLevel = 101;
  fake_.clock.Advance(10 * 60);
  // ExitDoor ends the visit by throwing DoorExit after its write-back. It is caught here so that
  // the files can be examined.
  try {
    ExitDoor(door(), "N");
  } catch (const DoorExit&) {
  }
  const std::string users = Get("users");
  // The file keeps its three records of 400 bytes: the caller's is replaced in place and nothing
  // is cut off or appended.
  ASSERT_EQ(users.size(), 1200u);
  EXPECT_EQ(users.substr(0, 400), std::string(400, 'x'));
  EXPECT_EQ(users.substr(800), std::string(400, 'x'));
  EXPECT_EQ(users[400 + 107], 101);
  const std::string pcboard = Get("pcboard.sys");
  ASSERT_EQ(pcboard.size(), 128u);
  // 45 minutes at the start less the 10 that the clock was advanced leave 35, low byte first.
  EXPECT_EQ(pcboard[109], 35);
  EXPECT_EQ(pcboard[110], 0);
}

// A blank speed field ends the start with 1 and no other trace: no message, no opened connection
// and no log.
TEST_F(DoorInitTest, PcboardWithoutConnectSpeedEndsSilently) {
  ScopedEnv no_pcbdat("PCBDAT", std::nullopt);
  WriteConfig("pcboard.sys");
  Put("pcboard.sys", PcboardSys("     "));
  PutPcboardDat();
  EXPECT_EQ(StartDoor(), 1);
  EXPECT_EQ(fake_.console.written, "");
  EXPECT_EQ(fake_.transport.opens, 0);
  EXPECT_EQ(Get("QUORVEX.ERR"), "<missing>");
}

TEST_F(DoorInitTest, PcboardUsersFileMustHoldTheCallersRecord) {
  ScopedEnv pcbdat("PCBDAT", "other.dat");
  WriteConfig("pcboard.sys");
  Put("pcboard.sys", PcboardSys());
  PutPcboardDat();
  // PCBDAT names a file that is not there.
  EXPECT_EQ(StartDoor(), 1);
  EXPECT_NE(Get("QUORVEX.ERR").find("#  53  in Line 60 "), std::string::npos);

  std::filesystem::remove("QUORVEX.ERR");
  std::filesystem::copy_file("pcboard.dat", "other.dat");
  // Record 2 needs bytes 400 to 799, but only 100 of them exist. This logs error 63, where the
  // missing file above logged 53.
  Put("users", std::string(500, 'x'));  // record 2 is cut short
  EXPECT_EQ(StartDoor(), 1);
  EXPECT_NE(Get("QUORVEX.ERR").find("#  63  in Line 60 "), std::string::npos);
  // The short file is left as it was, without being padded to a full record.
  EXPECT_EQ(Get("users"), std::string(500, 'x'));
}

TEST_F(DoorInitTest, UsersSysNeedsAWholePcboardSysBesideIt) {
  ScopedEnv no_pcbdat("PCBDAT", std::nullopt);
  WriteConfig("USERS.SYS");
  Put("USERS.SYS", std::string(258, ' '));
  // One byte short of the 128 that make a whole record. The failure is shown on the console for
  // four seconds and is not logged.
  Put("PCBOARD.SYS", PcboardSys().substr(0, 127));
  EXPECT_EQ(StartDoor(), 1);
  EXPECT_NE(fake_.console.written.find("Error reading PCBOARD.SYS"), std::string::npos);
  EXPECT_EQ(fake_.clock.Elapsed(), 4);
  EXPECT_EQ(Get("QUORVEX.ERR"), "<missing>");
}

TEST_F(DoorInitTest, UsersSysWriteBackStopsAtTheFirstFailure) {
  ScopedEnv no_pcbdat("PCBDAT", std::nullopt);
  WriteConfig("USERS.SYS");
  const std::string users_sys(258, ' ');
  Put("USERS.SYS", users_sys);
  Put("PCBOARD.SYS", PcboardSys());
  PutPcboardDat();
  ASSERT_EQ(StartDoor(), -1);
  EXPECT_EQ(state().DropType, 2);
  // PCBOARD.SYS cannot be replaced: the users record before it is written, USERS.SYS after
  // it is not, and the failure is logged.
  std::filesystem::remove("PCBOARD.SYS");
  // A directory with something in it cannot be replaced by a file, even by a process with full
  // rights, which makes the write fail reliably.
  std::filesystem::create_directory("PCBOARD.SYS");
  std::filesystem::create_directory("PCBOARD.SYS/keep");
  // Refilled so that the caller's record, now all 'x', differs afterwards only if the exit has
  // written it.
  Put("users", std::string(1200, 'x'));
  try {
    ExitDoor(door(), "N");
  } catch (const DoorExit& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_NE(Get("users").substr(400, 400), std::string(400, 'x'));
  EXPECT_EQ(Get("USERS.SYS"), users_sys);
  EXPECT_NE(Get("QUORVEX.ERR").find(" in Line 140 "), std::string::npos);
}

// The socket is taken when the drop type is 11, the comm type is 2 and the handle is an open
// socket. The other combinations tried here fall back to the default CallerFds, standard input and
// output.
TEST(CallerConnection, Door32SocketIsUsedOnlyWhenItIsReallyASocket) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  DoorState s;
  s.DropType = 11;
  s.Drop.comm_type = 2;
  s.Drop.socket_handle = pair[0];
  // A socket carries both directions, so one descriptor serves for reading and writing.
  EXPECT_EQ(ChooseCallerFds(s), (CallerFds{pair[0], pair[0]}));
  s.Drop.comm_type = 0;  // no socket handed over, even one open in the door: standard I/O
  EXPECT_EQ(ChooseCallerFds(s), CallerFds{});
  s.Drop.comm_type = 1;
  s.DropType = 3;  // another drop file's leftovers decide nothing
  EXPECT_EQ(ChooseCallerFds(s), CallerFds{});
  s.DropType = 11;
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  s.Drop.socket_handle = pipe_fds[0];  // open, but not a socket
  EXPECT_EQ(ChooseCallerFds(s), CallerFds{});
  ::close(pair[0]);
  // The pipe was opened before this descriptor was closed. Opening anything in between could reuse
  // the number and make the handle valid again.
  s.Drop.socket_handle = pair[0];  // closed by the time the door starts
  EXPECT_EQ(ChooseCallerFds(s), CallerFds{});
  ::close(pair[1]);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

}  // namespace
}  // namespace corvanta
