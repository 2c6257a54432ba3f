/*
 * Reads sysop settings text into typed fields, formats it back byte for byte, and checks that
 * damaged text ends in a GameFileError naming file and line. The file tests put SYSOP.CFG into the
 * fixture's directory and then read it by name. The last test needs no file and looks at the line
 * table alone.
 */
#include <gtest/gtest.h>

#include "core/records/settings.h"
#include "core/records/value_line.h"
#include "unit/in_temp_dir.h"

namespace corvanta {
namespace {

const char* const kSysopCfg =
    "25\r\n"
    "C:\\BBS\\GEN\\BLT5.ANS\r\n"
    "\r\n"
    "3\r\n"
    "45\r\n"
    "Y\r\n"
    "n\r\n"
    "N\r\n"
    "Y\r\n"
    "4\r\n"
    "2.5\r\n";

class Settings : public testing::InTempDir {};

// The file is put in upper case and read in lower case, so lookup must ignore case. The lowercase
// "n" and the blank third line must survive unchanged for the final comparison to hold.
TEST_F(Settings, ReadsTheElevenLinesInOrder) {
  Put("SYSOP.CFG", kSysopCfg);
  SysopSettings s = ReadSysopSettings("sysop.cfg");
  EXPECT_EQ(s.GameDays, 25);
  EXPECT_EQ(s.ColourBulletinPath, "C:\\BBS\\GEN\\BLT5.ANS");
  EXPECT_EQ(s.MonoBulletinPath, "");
  EXPECT_EQ(s.VisitsPerDay, 3);
  EXPECT_EQ(s.MinutesPerVisit, 45);
  EXPECT_EQ(s.StatusLines, "Y");
  EXPECT_EQ(s.UseAccessList, "n");
  EXPECT_EQ(s.Reserved, "N");
  EXPECT_EQ(s.LocalDisplay, "Y");
  EXPECT_EQ(s.CovertActions, 4);
  EXPECT_EQ(s.VaultAttempts, 2.5);
  EXPECT_EQ(FormatSysopSettings(s), kSysopCfg);
}

TEST_F(Settings, DamagedFileIsAnErrorNamingTheFile) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "sysop.cfg line 1: a value is missing (end of file)"},
      {"25\r\npath\r\npath\r\n3\r\nlots\r\n", "sysop.cfg line 5: \"lots\" where a number belongs"},
      {"25\r\npath\r\npath\r\n3\r\n40000\r\n", "sysop.cfg line 5: not a 16-bit number"},
      {"25\r\npath\r\npath\r\n3\r\n45\r\nY\r\nN\r\nN\r\nY\r\n4\r\n",
       "sysop.cfg line 11: a value is missing (end of file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Put("sysop.cfg", c.text);
    try {
      ReadSysopSettings("sysop.cfg");
      ADD_FAILURE() << "no error";
    } catch (const GameFileError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // The last damaged case is still on disk and must go before a missing file can be tested.
  std::remove("sysop.cfg");
  EXPECT_THROW(ReadSysopSettings("sysop.cfg"), GameFileError);
}

TEST(SysopSettingLines, CoverEveryLineOnceInOrder) {
  int expected = 1;
  for (const SettingLine& line : SysopSettingLines()) EXPECT_EQ(line.position, expected++);
}

}  // namespace
}  // namespace corvanta
