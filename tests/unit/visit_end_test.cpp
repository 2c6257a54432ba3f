// Quitting: the saved record, the all-time high score, the bulletins and the top-ten question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/records/game_files.h"
#include "core/visit/game.h"
#include "in_temp_dir.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeDoor;

// Each test gets a game directory of its own and a visit already under way, without a login: the
// fields EndOfVisit reads are filled in by hand, and the tests then look at the files and at the
// text sent to the caller.
class EndOfVisitTest : public testing::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    std::filesystem::create_directory("bbs");
    visit.log = std::make_unique<VisitLog>("corvant.log");
    visit.own = NewPlayerRecord("ROSIE", "VELVET ROSE", "Thorns", "12-01-2026", 25, 5, 4);
    visit.record_number = 1;
    // The high score in memory and the one in corvant.hsc must start out the same. Its score is
    // zero, so ROSIE's 7000 beats it unless a test raises it.
    visit.all_time = {"NOBODY", Money{}, "12-01-2026"};
    Put("corvant.hsc", "\"NOBODY\",0,\"12-01-2026\"\r\n");
    // A directory and a file name, as the copy command takes either.
    visit.settings.ColourBulletinPath = "bbs/";
    visit.settings.MonoBulletinPath = "bbs/bull1.txt";
  }

  // Quit with the caller's keys; the visit always ends.
  void Quit(const std::string& keys, double delay = 0) {
    // The record goes to disk as it stood before the quit, so a test that loads it again sees what
    // EndOfVisit itself wrote.
    SavePlayerRecord(visit.record_number, visit.own);
    fake.transport.Type(keys, delay);
    try {
      EndOfVisit(visit);
    } catch (const DoorExit& e) {
      EXPECT_EQ(e.status, 0);
      return;
    }
    // Reached only if EndOfVisit returns, as the catch above leaves the function.
    ADD_FAILURE() << "the visit went on";
  }
  bool Sent(const std::string& text) const { return fake.transport.sent.find(text) != std::string::npos; }

  FakeDoor fake;  // 12-22-2026 12:00:00
  Random rng;
  // Declared after fake and rng because members are built in order of declaration and this one is
  // built from both.
  Visit visit{fake.door, rng};
};

TEST_F(EndOfVisitTest, AHangUpAtTheQuestionFindsEverythingSavedScoredAndCopied) {
  Quit("");  // the line drops at the top-ten question
  PlayerRecord saved = LoadPlayerRecord(1);
  // The record was made with 12-01-2026, so today's date here proves it was saved again.
  EXPECT_EQ(saved.LastPlayed, "12-22-2026");
  EXPECT_EQ(Get("corvant.hsc"), "\"ROSIE\",7000,\"12-22-2026\"\r\n");
  EXPECT_TRUE(Sent("You have the "));
  const std::string log = Get("corvant.log");
  EXPECT_NE(log.find("     ALLTIME High Score!\r\n"), std::string::npos);
  EXPECT_NE(log.find("     Game Ended at 12:00:00.\r\n"), std::string::npos);
  EXPECT_NE(Get("CORVANT.BUL").find(" 7000 ,Rosie"), std::string::npos);
  // A directory keeps the bulletin's own name; a path with a file name renames the copy.
  EXPECT_EQ(Get("bbs/CORVANTG.BLT"), Get("CORVANTG.BLT"));
  EXPECT_EQ(Get("bbs/bull1.txt"), Get("CORVANT.BLT"));
  EXPECT_NE(Get("bbs/bull1.txt").find("Rosie"), std::string::npos);
}

TEST_F(EndOfVisitTest, ADamagedTopTenListStillLetsTheVisitEndNormally) {
  Put("CORVANT.BUL", "CORVANT.BLT\r\n 900 ,Alpha\r\n");
  Quit("n");
  EXPECT_EQ(Get("QUORVEX.ERR"), "<missing>");
  // The old list is kept byte for byte under another name, and a new one is started with this
  // visit's score.
  EXPECT_EQ(Get("CORVANT.BUL.damaged"), "CORVANT.BLT\r\n 900 ,Alpha\r\n");
  EXPECT_NE(Get("CORVANT.BUL").find(" 7000 ,Rosie"), std::string::npos);
}

TEST_F(EndOfVisitTest, AScoreEqualToTheHighScoreLeavesItAlone) {
  // A tie, 7000 against 7000: only a higher score takes the record, though the top ten still lists
  // this one. AMBER in the file would give way to ROSIE if it were rewritten.
  visit.all_time.score = Money::Dollars(7000);
  Put("corvant.hsc", "\"AMBER\",7000,\"12-01-2026\"\r\n");
  Quit("n");
  EXPECT_EQ(Get("corvant.hsc"), "\"AMBER\",7000,\"12-01-2026\"\r\n");
  EXPECT_FALSE(Sent("You have the "));
  EXPECT_EQ(Get("corvant.log").find("ALLTIME"), std::string::npos);
  EXPECT_NE(Get("CORVANT.BUL").find(" 7000 ,Rosie"), std::string::npos);
}

TEST_F(EndOfVisitTest, ALowerCaseYShowsTheColourBulletinAndWaitsForEnter) {
  fake.transport.carrier_lost_after_input = false;
  // Typed apart from the Enter, so the answer comes at once and only the Enter is delayed.
  fake.transport.Type("y");
  Quit(std::string("\r"), 30);
  const size_t bulletin = fake.transport.sent.find("Corvanta! Top Ten Scores");
  ASSERT_NE(bulletin, std::string::npos);
  EXPECT_GT(bulletin, fake.transport.sent.find("(Y/N)"));
  EXPECT_GE(fake.clock.Elapsed(), 30);  // the Enter typed half a minute later ended the pause
  EXPECT_TRUE(Sent("Thank you for using"));
}

TEST_F(EndOfVisitTest, EmptyBulletinPathsFailHarmlessly) {
  visit.settings.ColourBulletinPath = "";
  visit.settings.MonoBulletinPath = "";
  fake.transport.carrier_lost_after_input = false;
  // Neither Y nor N: the bulletin is not shown, as after a no.
  Quit("x");
  EXPECT_TRUE(Sent("Thank you for using"));
  EXPECT_FALSE(Sent("Top Ten Scores"));
  const std::string log = Get("corvant.log");
  // Both failures are logged, so the first does not stop the second copy or the end of the visit.
  EXPECT_NE(log.find("     Could not copy CORVANTG.BLT"), std::string::npos);
  EXPECT_NE(log.find("     Could not copy CORVANT.BLT"), std::string::npos);
  EXPECT_NE(log.find("     Game Ended at "), std::string::npos);
}

}  // namespace
}  // namespace corvanta
