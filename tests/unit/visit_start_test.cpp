// Start-up of a visit: the calendar, the visit count, the access list, the time limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/visit/game.h"
#include "in_temp_dir.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeDoor;

// How the fake caller's lines end, after the visit's opening two.
constexpr const char* kMark = "  [VELVET ROSE, node 1]\r\n";

// Runs StartVisit on a small set of game files and checks whether the caller is admitted, what he
// is sent and what the files hold afterwards. SetUp writes a game dated the same day as the fake
// clock, and a test then replaces a file, the settings or the clock before calling Start. The
// Visit lives only inside Start, so results are read from the FakeDoor, the files and the one
// value that Start copies out. Files persist between Starts in one test, so the order of its cases
// can matter. The last two tests call CommandLineIs and the visit log directly.
class StartVisitTest : public testing::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    PutFreshGame();
  }

  // The files of a game that the sysop utility has set up, dated today.
  void PutFreshGame() {
    Settings("5", "999", "N");
    Put("corvant.hsc", "\"NOBODY\",0,\"12-01-2026\"\r\n");
    Put("corvant.mon", "\"Nobody\",0\r\n");
    // Date and month both match the fake clock, so by default neither maintenance nor a reset is
    // due.
    Put("maint.dat", "\"12-22-2026\"\r\n12\r\n");
    Put("payoff.dat", "1000\r\n");
    Put("today.dat", "JANE DOE\r\n");
    Put("recnum.rec", "3\r\n");
  }

  void Settings(const std::string& visits, const std::string& minutes, const std::string& access) {
    // The file is read by position, one value to a line, so visits, minutes and access must stay
    // the fourth, fifth and seventh lines.
    Put("sysop.cfg", "25\r\nbull\\colour.ans\r\nbull\\mono.asc\r\n" + visits + "\r\n" + minutes +
                         "\r\nY\r\n" + access + "\r\nN\r\nY\r\n4\r\n11\r\n");
  }

  // Run the start-up; true when the caller was admitted to the login.
  bool Start(FakeDoor& fake) {
    // A line that dropped after the last key would also end in DoorExit, and Start could not tell
    // that from a refusal.
    fake.transport.carrier_lost_after_input = false;
    fake.transport.Type("\r", 1);  // the title screen's pause
    Random rng;
    Visit visit(fake.door, rng);
    try {
      StartVisit(visit);
      // Copied only on admission; after a refusal it keeps its earlier value, at first -1, which
      // no case expects.
      withheld_ = fake.door.state.MinutesWithheld;
      return true;
    } catch (const DoorExit&) {
      return false;
    }
  }

  int16_t withheld_ = -1;
};

TEST_F(StartVisitTest, TheCalendarRunsMaintenanceOnANewDayAndTheResetOnANewMonth) {
  // Maintenance depends on the date line, the reset on the month number below it, which has no
  // year. Going from 3 to 5 or from 12 to 1 resets the game; going from 5 to 2 does not.
  struct Case {
    const char* maint;
    ClockTime today;
    bool maintenance;
    bool new_month;
  } cases[] = {
      {"\"12-22-2026\"\r\n12\r\n", {2026, 12, 22, 12, 0, 0}, false, false},  // second visit today
      {"\"12-31-2026\"\r\n12\r\n", {2027, 1, 1, 12, 0, 0}, true, true},      // December to January
      {"\"03-30-2026\"\r\n3\r\n", {2026, 5, 2, 12, 0, 0}, true, true},       // a skipped month
      {"\"05-30-2026\"\r\n5\r\n", {2027, 2, 2, 12, 0, 0}, true, false},      // a new year after May
      {"\"12-01-2026\"\r\n12\r\n", {2026, 12, 22, 12, 0, 0}, true, false},   // same month
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maint);
    Put("maint.dat", c.maint);
    // Emptied for each case, or a line logged by an earlier case would satisfy the search.
    Put("corvant.log", "");
    FakeDoor fake;
    fake.clock = testing::FakeClock(c.today);
    ASSERT_TRUE(Start(fake));
    std::string log = Get("corvant.log");
    EXPECT_EQ(log.find(std::string("     Daily Maintenance Completed.") + kMark) != std::string::npos,
              c.maintenance);
    EXPECT_EQ(
        log.find(std::string("     New Month! Resetting Door and Scores.") + kMark) != std::string::npos,
        c.new_month);
    if (c.maintenance) {
      // Twelve characters are the ten of the date and its two quotes.
      EXPECT_EQ(Get("maint.dat").substr(0, 12), "\"" + DateText(c.today) + "\"");
      // The day's follow-up refreshed the bulletins.
      EXPECT_NE(Get("CORVANT.BLT").find("Last updated on " + DateText(c.today)), std::string::npos);
    } else {
      // Holds only because the one case without maintenance comes first; later cases create the
      // bulletin, and it is not removed between them.
      EXPECT_EQ(Get("CORVANT.BLT"), "<missing>");
    }
  }
}

TEST_F(StartVisitTest, AMaintFileWithNoRealDateOrMonthIsDamagedAndWipesNobody) {
  // The first four have a good date but a month that is zero, negative, too large or fractional.
  // The others have a good month but an impossible date: month 13, 29 February in a year that is
  // not a leap year, or a word.
  for (const char* maint :
       {"\"12-01-2026\"\r\n0\r\n", "\"12-01-2026\"\r\n-7\r\n", "\"12-01-2026\"\r\n99999\r\n",
        "\"12-01-2026\"\r\n2.5\r\n", "\"13-01-2026\"\r\n12\r\n", "\"02-29-2026\"\r\n2\r\n",
        "\"yesterday\"\r\n12\r\n"}) {
    SCOPED_TRACE(maint);
    Put("maint.dat", maint);
    // Stands for a player whom a reset would delete, so its survival shows that no reset ran on
    // the bad file.
    Put("1.REC", "a player\r\n");
    Put("corvant.log", "");
    FakeDoor fake;
    EXPECT_FALSE(Start(fake));
    EXPECT_NE(fake.transport.sent.find("The game is not ready yet."), std::string::npos);
    EXPECT_EQ(Get("1.REC"), "a player\r\n");
    EXPECT_EQ(Get("maint.dat"), maint);
    EXPECT_NE(Get("corvant.log").find("Game file error: maint.dat line "), std::string::npos);
  }
}

TEST_F(StartVisitTest, AResetCutShortOnAnEarlierVisitTodayIsFinished) {
  // Today's maintenance ran (today's date) but the month it ends is still the old one.
  Put("maint.dat", "\"01-02-2027\"\r\n12\r\n");
  Put("7.REC", "an old player\r\n");
  FakeDoor fake;
  fake.clock = testing::FakeClock({2027, 1, 2, 12, 0, 0});
  ASSERT_TRUE(Start(fake));
  // The date was already today's and stays; only the month moves from 12 to 1, which marks the
  // reset as finished.
  EXPECT_EQ(Get("maint.dat"), "\"01-02-2027\"\r\n1\r\n");
  EXPECT_EQ(Get("7.REC"), "<missing>");
  EXPECT_NE(Get("corvant.log").find("Finishing the interrupted reset"), std::string::npos);
}

TEST_F(StartVisitTest, VisitsPerDayAboveNineCountAsNine) {
  Settings("12", "999", "N");
  std::string eight_visits = "JANE DOE\r\n";
  // With JANE DOE's line the file has nine entries, but only the caller's own eight count against
  // his limit.
  for (int i = 0; i < 8; ++i) eight_visits += "VELVET ROSE\r\n";
  Put("today.dat", eight_visits);
  FakeDoor admitted;
  EXPECT_TRUE(Start(admitted));
  // Row 13, column 52 shows the visits left: 12 is cut to 9, and 9 less the eight earlier ones and
  // this one is 0.
  EXPECT_NE(admitted.transport.sent.find("\x1b[13;52f\x1b[1;37;40m 0\x1b[0m"), std::string::npos);
  EXPECT_EQ(Get("today.dat"), eight_visits + "VELVET ROSE\r\n");

  FakeDoor refused;
  // The admitted visit added his ninth line, so he is refused now, although the setting of 12
  // would leave room for more.
  EXPECT_FALSE(Start(refused));
  EXPECT_NE(Get("corvant.log").find(std::string("     Out of door entries for today!") + kMark),
            std::string::npos);
  EXPECT_EQ(Get("today.dat"), eight_visits + "VELVET ROSE\r\n");  // no trace of the refusal
}

TEST_F(StartVisitTest, NoVisitsPerDayRefusesEveryCaller) {
  Settings("0", "999", "N");
  FakeDoor fake;
  EXPECT_FALSE(Start(fake));
  EXPECT_NE(Get("corvant.log").find(std::string("     Out of door entries for today!") + kMark),
            std::string::npos);
  EXPECT_EQ(Get("today.dat"), "JANE DOE\r\n");
}

TEST_F(StartVisitTest, TheAccessListComparesWithoutCase) {
  Settings("5", "999", "Y");
  Put("paccess.dat", "\"John Doe\"\r\n\"velvet Rose\"\r\n");
  FakeDoor listed;
  EXPECT_TRUE(Start(listed));

  Put("paccess.dat", "\"John Doe\"\r\n");
  FakeDoor unlisted;
  EXPECT_FALSE(Start(unlisted));
  EXPECT_EQ(Get("today.dat"), "JANE DOE\r\nVELVET ROSE\r\n");  // only the admitted visit
}

TEST_F(StartVisitTest, MinutesPerVisitWithholdTheRestOfTheCallersTime) {
  struct Case {
    const char* minutes;
    // The caller has 60 minutes: a limit of 30 withholds 60 - 30 = 30, while limits of 60 and 999
    // withhold nothing.
    int16_t withheld;
  } cases[] = {{"999", 0}, {"30", 30}, {"60", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    Settings("9", c.minutes, "N");
    FakeDoor fake;  // 60 minutes left
    ASSERT_TRUE(Start(fake));
    EXPECT_EQ(withheld_, c.withheld);
  }
}

TEST_F(StartVisitTest, ADamagedGameFileTellsTheCallerAndLogsTheError) {
  Put("payoff.dat", "\"not a number\r\n");
  FakeDoor fake;
  EXPECT_FALSE(Start(fake));
  EXPECT_NE(fake.transport.sent.find("The game is not ready yet. Please try again later."),
            std::string::npos);
  EXPECT_NE(Get("QUORVEX.ERR").find("Quorvex: ERROR # "), std::string::npos);
  EXPECT_NE(Get("corvant.log").find("payoff.dat"), std::string::npos);
  EXPECT_NE(Get("corvant.log").find(std::string(": stopped by an error, see QUORVEX.ERR.") + kMark),
            std::string::npos);
  // The damaged file must stay as it was, not be rewritten with a default.
  EXPECT_EQ(Get("payoff.dat"), "\"not a number\r\n");
}

TEST_F(StartVisitTest, EveryMissingOrDamagedStartUpFileEndsTheVisitPlainly) {
  struct Case {
    const char* file;
    const char* bytes;  // nullptr: missing; "/": a directory in its place
  } cases[] = {
      {"sysop.cfg", nullptr},   {"sysop.cfg", "25\r\nbull.ans\r\n"},
      {"corvant.hsc", nullptr}, {"corvant.mon", "\"Nobody\"\r\n"},
      {"maint.dat", nullptr},   {"maint.dat", "\"12-22-2026\"\r\n"},
      {"payoff.dat", nullptr},  {"payoff.dat", "1e30\r\n"},
      {"today.dat", nullptr},   {"today.dat", "/"},
      {"recnum.rec", nullptr},  {"recnum.rec", "-4\r\n"},
  };
  for (const Case& c : cases) {
    // The null check comes first because a std::string must not be built from a null pointer.
    SCOPED_TRACE(std::string(c.file) + " " + (c.bytes ? c.bytes : "missing"));
    // Clears the logs too, so that an earlier case's error cannot satisfy this one. remove_all
    // also copes with the directory that one case puts in place of today.dat.
    for (const std::string& name : Names()) std::filesystem::remove_all(name);
    PutFreshGame();
    std::filesystem::remove(c.file);
    if (c.bytes != nullptr && std::string(c.bytes) == "/") {
      std::filesystem::create_directory(c.file);
    } else if (c.bytes != nullptr) {
      Put(c.file, c.bytes);
    }
    FakeDoor fake;
    EXPECT_FALSE(Start(fake));
    EXPECT_NE(fake.transport.sent.find("The game is not ready yet. Please try again later."),
              std::string::npos);
    // The start-up must stop before this text is sent, whichever file is bad.
    EXPECT_EQ(fake.transport.sent.find("There are currently"), std::string::npos);
    EXPECT_NE(Get("QUORVEX.ERR").find("Quorvex: ERROR # "), std::string::npos);
    EXPECT_NE(Get("corvant.log").find(c.file), std::string::npos);
  }
}

// The whole rest of the line must equal the word: "LOCAL NODE2" and "UTILITYX" fail although they
// begin with it, and a word after other text does not count.
TEST(CommandLineIs, TheWholeLineLessItsLeadingBlanksInAnyCase) {
  struct Case {
    const char* line;
    const char* word;
    bool is;
  } cases[] = {
      {"UTILITY", "UTILITY", true},   {" utility", "UTILITY", true},
      {"local", "LOCAL", true},       {"LOCAL NODE2", "LOCAL", false},
      {"UTILITYX", "UTILITY", false}, {"corvant.cfg LOCAL", "LOCAL", false},
      {"", "LOCAL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CommandLineIs(c.line, c.word), c.is);
  }
}

// Two nodes' visits overlap in the shared log: every line after a visit's opening two says
// whose it is, so an ending never lands in the other caller's block.
TEST_F(StartVisitTest, OverlappingVisitsMarkEachOfTheirLinesWithCallerAndNode) {
  Random rng;
  FakeDoor first, second;
  first.door.state.UserName = "JANE DOE";
  second.door.state.UserName = "JOHN ROE";
  second.door.state.Node = 2;
  Visit one(first.door, rng), two(second.door, rng);
  for (Visit* v : {&one, &two}) v->log = std::make_unique<VisitLog>("corvant.log");
  // Both visits open before either logs anything more, so JANE DOE's ending lands below JOHN ROE's
  // opening lines.
  one.LogStart();
  two.LogStart();
  one.Log("     Game Ended at 12:00:00.");
  two.Log("     New Player.");
  const std::string log = Get("corvant.log");
  // The search text spans three neighbouring lines, so it checks their order as well as the marks.
  // The opening line itself has no mark.
  EXPECT_NE(log.find("\r\nJOHN ROE enter the game on 12-22-2026 at 12:00:00.\r\n"
                     "     Game Ended at 12:00:00.  [JANE DOE, node 1]\r\n"
                     "     New Player.  [JOHN ROE, node 2]\r\n"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace corvanta
