// The error report: its texts, the QUORVEX.ERR line, the local screen and the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <system_error>

#include "door/ending/error_report.h"
#include "door/rendering/big_glyphs.h"
#include "door/system/file_layer.h"
#include "door/transport/screen_model.h"
#include "support/fakes.h"
#include "unit/door_start_fixture.h"

namespace corvanta {
namespace {

using testing::DoorStart;

class ErrorReport : public DoorStart {
 protected:
  int Report(int16_t code, int16_t location) {
    try {
      ReportError(door(), code, location);
    } catch (const DoorExit& e) {
      return e.status;
    }
    ADD_FAILURE() << "ReportError returned";
    return -1;
  }
};

TEST(ErrorLog, LineIsByteExact) {
  EXPECT_EQ(ErrorLogLine(53, 20, {1993, 12, 24, 9, 5, 0}),
            "Quorvex: ERROR #  53  in Line 20  ON 12-24-1993 AT 09:05:00");
  EXPECT_EQ(ErrorLogLine(-1, 130, {2026, 1, 2, 23, 59, 59}),
            "Quorvex: ERROR # -1  in Line 130  ON 01-02-2026 AT 23:59:59");
}

TEST(ErrorLog, TextsByCode) {
  EXPECT_STREQ(ErrorText(53), "File not found");
  EXPECT_STREQ(ErrorText(75), "Path/File access error");
  EXPECT_STREQ(ErrorText(5), "Illegal Function Call");
  EXPECT_STREQ(ErrorText(8), "Undefined error");
  EXPECT_STREQ(ErrorText(0), "Undefined error");
}

TEST(ErrorLog, RunTimeFailuresMapOntoTheTable) {
  EXPECT_EQ(ErrorCodeFor(FileError(61, "x", "disk full")), 61);
  EXPECT_EQ(ErrorCodeFor(std::bad_alloc()), 7);
  EXPECT_EQ(ErrorCodeFor(std::system_error(ENOENT, std::generic_category())), 53);
  EXPECT_EQ(ErrorCodeFor(std::filesystem::filesystem_error(
                "copy", std::make_error_code(std::errc::no_space_on_device))),
            61);
  EXPECT_EQ(ErrorCodeFor(std::out_of_range("at")), 9);
  EXPECT_EQ(ErrorCodeFor(std::runtime_error("?")), 5);
}

TEST_F(ErrorReport, MissingDoorSysIsReportedLocallyAndLogged) {
  WriteConfig("door.sys");
  EXPECT_EQ(StartDoor(), 1);
  EXPECT_TRUE(state().LocalOnly);
  EXPECT_TRUE(state().LocalDisplay);
  const std::string& local = fake_.console.written;
  EXPECT_NE(local.find("\x1b[19;20H\x1b[0m\x1b[1;31;40mError reading System File!!"), std::string::npos);
  // "  Aborting......." starts from plain attributes: it does not blink as the error text does.
  EXPECT_NE(local.find("\x1b[20;20H\x1b[0m\x1b[1;31;40m\x1b[5;31;40mFile not found"
                       "\x1b[0m\x1b[1;37;40m  Aborting.......\x1b[0m\r\n"),
            std::string::npos)
      << testing::Visible(local);
  // The caller sees nothing, and the connection was never opened.
  EXPECT_EQ(fake_.transport.sent, "");
  EXPECT_EQ(fake_.transport.opens, 0);
  // Three seconds for the system-file message, two for the report; the log line has the
  // time of the end.
  EXPECT_EQ(fake_.clock.Elapsed(), 5);
  EXPECT_EQ(Get("QUORVEX.ERR"), "Quorvex: ERROR #  53  in Line 30  ON 12-22-2026 AT 12:00:05\r\n");
}

TEST_F(ErrorReport, FailuresAppendAndNeverTruncate) {
  Put("quorvex.err", "an older line\r\n");
  EXPECT_EQ(Report(61, 140), 1);
  EXPECT_EQ(Report(53, 20), 1);
  EXPECT_EQ(Get("quorvex.err"),
            "an older line\r\n"
            "Quorvex: ERROR #  61  in Line 140  ON 12-22-2026 AT 12:00:02\r\n"
            "Quorvex: ERROR #  53  in Line 20  ON 12-22-2026 AT 12:00:04\r\n");
}

TEST_F(ErrorReport, OnlyStartUpLocationsSwitchToLocalOnly) {
  state().LocalDisplay = false;
  EXPECT_EQ(Report(61, 140), 1);
  EXPECT_FALSE(state().LocalOnly);
  EXPECT_FALSE(state().LocalDisplay);
  // Shown on the sysop's screen all the same, and never to the caller.
  EXPECT_NE(fake_.console.written.find("Disk Full"), std::string::npos);
  EXPECT_EQ(fake_.transport.sent, "");
  for (int16_t location : {10, 20, 30, 40, 50, 60, 70}) {
    state().LocalOnly = false;
    Report(53, location);
    EXPECT_TRUE(state().LocalOnly) << location;
  }
}

TEST_F(ErrorReport, WithoutALocalConsoleTheTextsGoToStandardError) {
  door().console = nullptr;
  state().ShortName = "CORVANT";
  ::testing::internal::CaptureStderr();
  Report(53, 30);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "corvant: ERROR!\ncorvant: File not found  Aborting.......\n");
  EXPECT_EQ(fake_.clock.Elapsed(), 2);
}

TEST(BigError, DrawsOnlyTheSetDotsAtRowEightColumnTwenty) {
  ScreenModel screen;
  for (int row = 0; row < 25; ++row) screen.Feed(std::string(80, '.'));
  screen.Feed(BigErrorBytes("\x1b[1;37;41m\x1b[5;37;41m"));
  // Each letter is 8 columns from column 20: E R R O R !
  EXPECT_EQ(screen.RowText(7), std::string(80, '.'));
  const char* expected[] = {
      ".######..#####...#####....####...#####.....##...", ".##......##..##..##..##..##..##..##..##....##...",
      ".##......##..##..##..##..##..##..##..##....##...", ".#####...#####...#####...##..##..#####.....##...",
      ".##......##.##...##.##...##..##..##.##.....##...", ".##......##..##..##..##..##..##..##..##.........",
      ".######..##..##..##..##...####...##..##....##...", "................................................",
  };
  for (int row = 8; row <= 15; ++row) {
    EXPECT_EQ(screen.RowText(row), std::string(19, '.') + expected[row - 8] + std::string(13, '.'))
        << "row " << row;
  }
  EXPECT_EQ(screen.RowText(16), std::string(80, '.'));
  // Dots: "#" blinking bright white on red; the cells between keep what they had.
  EXPECT_EQ(screen.At(8, 21).attr, 0xCF);
  EXPECT_EQ(screen.At(8, 20).attr, 0x07);
}

}  // namespace
}  // namespace corvanta
