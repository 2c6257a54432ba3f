// corvant.log: what a line may carry, and its rotation by size with visits still writing.
#include <gtest/gtest.h>

#include <memory>

#include "core/records/visit_log.h"
#include "unit/in_temp_dir.h"

namespace corvanta {
namespace {

using namespace std::string_literals;

TEST(VisitLogLine, EveryByteOutsidePrintableTextIsEscaped) {
  struct Case {
    std::string line, logged;
  };
  const Case cases[] = {
      {"     ALIAS: Rosie", "     ALIAS: Rosie"},
      {"Rlogin from 1.2.3.4: a\r\nforged line", "Rlogin from 1.2.3.4: a\\x0D\\x0Aforged line"},
      {"\x1b[2Jname\x7f", "\\x1B[2Jname\\x7F"},
      {"csi \x9b"
       "2J and \x80\x9f",
       "csi \\x9B2J and \\x80\\x9F"},  // 8-bit escapes
      {"\0tab\t"s, "\\x00tab\\x09"},
      {"M\xa0ller \xe9\xff", "M\xa0ller \xe9\xff"},  // Latin-1 and CP437 letters stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    EXPECT_EQ(LogSafe(c.line), c.logged);
  }
}

using VisitLogRotation = testing::InTempDir;

TEST_F(VisitLogRotation, AFullLogIsRenamedAtOpenAndNoRunningVisitLosesALine) {
  const std::string full(120, 'x');
  Put("corvant.log", full);
  {
    VisitLog small("corvant.log", 200);  // under the cap: appended to
    small.Write("one");
  }
  EXPECT_EQ(Get("corvant.log"), full + "one\r\n");
  EXPECT_EQ(Get("corvant.log.1"), "<missing>");

  Put("corvant.log", full + full);
  auto running = std::make_unique<VisitLog>("corvant.log", 200);  // rotates; writes the new log
  running->Write("first visit");
  EXPECT_EQ(Get("corvant.log.1"), full + full);
  EXPECT_EQ(Get("corvant.log"), "first visit\r\n");

  // The new log fills up while the first visit still writes to it: renamed, it stays its file.
  Put("corvant.log", Get("corvant.log") + full + full);
  auto second = std::make_unique<VisitLog>("corvant.log", 200);
  second->Write("second visit");
  running->Write("first visit again");  // into the file it opened, now corvant.log.1
  EXPECT_EQ(Get("corvant.log.1"), "first visit\r\n" + full + full + "first visit again\r\n");
  EXPECT_EQ(Get("corvant.log"), "second visit\r\n");

  // Full again, with the first visit still writing to corvant.log.1: that file is kept.
  Put("corvant.log", Get("corvant.log") + full + full);
  {
    VisitLog third("corvant.log", 200);
    third.Write("third visit");
  }
  EXPECT_EQ(Get("corvant.log.1"), "first visit\r\n" + full + full + "first visit again\r\n");
  EXPECT_EQ(Get("corvant.log").substr(0, 14), "second visit\r\n");
  running.reset();  // once the first visit has ended, the next open rotates again
  VisitLog fourth("corvant.log", 200);
  EXPECT_EQ(Get("corvant.log.1").substr(0, 14), "second visit\r\n");
  EXPECT_EQ(Get("corvant.log"), "");
}

}  // namespace
}  // namespace corvanta
