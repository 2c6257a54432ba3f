// Ending the visit: goodbye texts, the drop file written back exactly once, local visits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "door/ending/exit_door.h"
#include "door/system/file_layer.h"
#include "support/fakes.h"
#include "unit/door_dropfile_fixtures.h"
#include "unit/door_start_fixture.h"

namespace corvanta {
namespace {

using testing::DoorStart;
using testing::Visible;

class ExitDoorTest : public DoorStart {
 protected:
  // ExitDoor's status; it must never return.
  int Exit(const std::string& mode) {
    try {
      ExitDoor(door(), mode);
    } catch (const DoorExit& e) {
      return e.status;
    }
    ADD_FAILURE() << "ExitDoor returned";
    return -1;
  }
};

TEST_F(ExitDoorTest, GoodbyeTextsWithAnsi) {
  // Lower-case "y" says goodbye as "Y" does.
  for (const char* mode : {"Y", "y"}) {
    SCOPED_TRACE(mode);
    testing::FakeDoor fake;
    fake.door.state.DropType = 5;
    fake.door.state.DropPath = "CHAIN.TXT";
    fake.transport.open = true;
    try {
      ExitDoor(fake.door, mode);
    } catch (const DoorExit&) {
    }
    // ShowText centres at (80 - length) / 2: column 25 for the 29 characters. All of it went
    // out before the connection was given back.
    EXPECT_EQ(fake.transport.sent_while_closed, "");
    EXPECT_EQ(Visible(fake.transport.sent),
              "\\x0D\\x0A"
              "\\e[2;25f\\e[1;33;40mThank you for using \\e[0m\\e[1;31;40mCorvanta!\\e[0m"
              "\\e[1;33;40m\\e[0m\\x0D\\x0A\\x0D\\x0A"
              "\\e[4;22f\\e[1;36;40mPlease wait while \\e[0m\\e[1;35;40mTest BBS\\e[0m"
              "\\e[1;36;40m reloads.\\e[0m"
              "\\e[4;57f\\e[1;37;40m \\e[0m\\x0D\\x0A");
    EXPECT_FALSE(fake.transport.open);
  }
}

TEST_F(ExitDoorTest, GoodbyeTextsWithoutAnsiAreCentredByBlanks) {
  testing::FakeDoor fake;
  fake.door.state.AnsiEnabled = false;
  fake.door.state.DropType = 5;
  fake.door.state.DropPath = "CHAIN.TXT";
  try {
    ExitDoor(fake.door, "Y");
  } catch (const DoorExit&) {
  }
  // 80 - 29 = 51, halved 25.5, to the even 26; 80 - 35 = 45, halved 22.5, to the even 22.
  EXPECT_EQ(fake.Sent(), "\r\n" + std::string(26, ' ') + "Thank you for using Corvanta!\r\n\r\n" +
                             std::string(22, ' ') + "Please wait while Test BBS reloads. \r\n");
}

TEST_F(ExitDoorTest, ModeNSaysNoGoodbyeButWritesBack) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  ASSERT_EQ(StartDoor(), -1);
  fake_.Sent().clear();
  EXPECT_EQ(Exit("N"), 0);
  EXPECT_EQ(fake_.Sent(), "");
  EXPECT_NE(Get("door.sys"), DoorSys());
}

TEST_F(ExitDoorTest, WritesTheDropFileBackOnceWithTheMinutesLeft) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  ASSERT_EQ(StartDoor(), -1);
  fake_.clock.Advance(12 * 60);
  EXPECT_EQ(Exit("N"), 0);

  const std::vector<std::string> lines = SplitLines(Get("door.sys"));
  ASSERT_EQ(lines.size(), 32u);  // line 33 was empty
  EXPECT_EQ(lines[16], "12-24-93");
  EXPECT_EQ(lines[18], " 48");
  EXPECT_EQ(Names(), (std::vector<std::string>{"corvant.cfg", "door.sys"}));

  // Reached again (a second way out during the first), the file stays as it is.
  Put("door.sys", "left alone");
  EXPECT_EQ(Exit("Y"), 0);
  EXPECT_EQ(Get("door.sys"), "left alone");
}

// A drop file that cannot be written back ends the visit as a failure that the caller and
// the game's log hear of, with the file named; the BBS's file is left as it was.
TEST_F(ExitDoorTest, AFailedWriteBackIsToldToTheCallerAndTheGame) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  ASSERT_EQ(StartDoor(), -1);
  std::filesystem::create_directory(".door.sys.tmp");  // where the rewrite's temporary goes
  std::string told;
  door().on_failure = [&told](const std::string& what) { told = what; };
  EXPECT_EQ(Exit("Y"), 1);
  EXPECT_NE(fake_.Sent().find("The door could not write back to the BBS. Please tell the sysop."),
            std::string::npos);
  EXPECT_NE(told.find("door.sys"), std::string::npos) << told;
  EXPECT_EQ(Get("door.sys"), DoorSys());
  EXPECT_NE(Get("QUORVEX.ERR").find(" in Line 140 "), std::string::npos) << Get("QUORVEX.ERR");
}

TEST_F(ExitDoorTest, ChainTxtIsNeverWrittenBack) {
  WriteConfig("CHAIN.TXT");
  const std::string chain = DropFixture("CHAIN.TXT");
  Put("CHAIN.TXT", chain);
  ASSERT_EQ(StartDoor(), -1);
  EXPECT_EQ(Exit("Y"), 0);
  EXPECT_EQ(Get("CHAIN.TXT"), chain);
  EXPECT_EQ(Names(), (std::vector<std::string>{"CHAIN.TXT", "corvant.cfg"}));
}

TEST_F(ExitDoorTest, LocalVisitReturnsToDosAndTouchesNoFile) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  state().CommandLine = "LOCAL";
  ASSERT_EQ(StartDoor(), -1);
  // Even a drop type left over from elsewhere is not written.
  state().DropType = 3;
  state().DropPath = "DOOR.SYS";
  state().DropPathAsWritten = "door.sys";
  fake_.console.written.clear();
  EXPECT_EQ(Exit("Y"), 0);
  EXPECT_EQ(fake_.console.written, "\r\nReturning you to DOS\r\n");
  EXPECT_EQ(fake_.Sent(), "");
  EXPECT_EQ(Get("door.sys"), DoorSys());
  EXPECT_EQ(fake_.transport.opens, 0);
}

TEST_F(ExitDoorTest, VisitEndHookRunsFirstAndOnlyOnce) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  ASSERT_EQ(StartDoor(), -1);
  fake_.Sent().clear();
  int runs = 0;
  std::string drop_file_then;
  std::string sent_then;
  door().on_visit_end = [&](VisitEnd) {
    ++runs;
    drop_file_then = Get("door.sys");
    sent_then = fake_.Sent();
    // The game's hook ending the visit itself must not run the hook again.
    ExitDoor(door(), "N");
  };
  EXPECT_EQ(Exit("Y"), 0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(drop_file_then, DoorSys());
  EXPECT_EQ(sent_then, "");
  EXPECT_EQ(SplitLines(Get("door.sys"))[18], " 60");
}

TEST_F(ExitDoorTest, UnknownDropTypeShowsTheWriteError) {
  state().DropType = 0;
  EXPECT_EQ(Exit("N"), 0);
  EXPECT_NE(fake_.console.written.find("\x1b[20;20H\x1b[0m\x1b[1;37;40mError writing System File!!"),
            std::string::npos);
  EXPECT_NE(fake_.console.written.find('#'), std::string::npos);
  EXPECT_EQ(fake_.clock.Elapsed(), 4);
  EXPECT_EQ(Names(), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace corvanta
