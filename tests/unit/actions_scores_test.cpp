// Starting over, the top ten and the high scores.
#include "actions/actions.h"
#include "actions_fixture.h"
#include "door/system/file_layer.h"

namespace corvanta::testing {
namespace {

// These tests call StartOver, TopTen and HighScores through the fixture's Run, then compare what
// was sent, what the record on disk holds and what CORVANT.BUL holds.
class ScoresTest : public ActionTest {};

// Run stores the record before StartOver begins, so the Y read back from record 1 can only come
// from a save made before DoorExit was thrown. The typed x is no answer to the question and is
// passed over.
TEST_F(ScoresTest, StartingOverIsSavedBeforeTheVisitEnds) {
  visit.own.Cash = Money::Dollars(1234);
  visit.log = std::make_unique<VisitLog>("corvant.log");
  Type("xY\r");
  EXPECT_THROW(Run(StartOver), DoorExit);
  EXPECT_TRUE(Sent("[corv0015.dat]"));
  EXPECT_EQ(Get("corvant.log"), "     Visit Ended at 12:00:00: the player started over.\r\n");
  const PlayerRecord saved = LoadPlayerRecord(1);
  EXPECT_EQ(saved.RestartFlag, "Y");
  EXPECT_EQ(saved.Cash, Money::Dollars(1234));
}

TEST_F(ScoresTest, NoToStartingOverChangesNothing) {
  Type("n");
  EXPECT_EQ(Run(StartOver), MenuReturn::Top);
  EXPECT_EQ(visit.own.RestartFlag, "N");
  EXPECT_EQ(OwnOnDisk().RestartFlag, "N");
}

TEST_F(ScoresTest, TheTopTenShowsTheListEvenWhenTheScoreIsTooLow) {
  std::string list = "CORVANT.BLT\r\n";
  for (int rank = 1; rank <= 10; ++rank)
    list += " " + std::to_string(100000 - rank) + " ,HOUSE " + std::to_string(rank) + "\r\n";
  // The lowest listed score is 99990 (100000 - 10), so a score of 7000 must leave the file byte
  // for byte as it was.
  Put("CORVANT.BUL", list);
  // 2000 + 5000: far below the tenth.
  Type("\r");
  EXPECT_EQ(Run(TopTen), MenuReturn::Top);
  EXPECT_EQ(Get("CORVANT.BUL"), list);
  EXPECT_TRUE(Sent("HOUSE 10"));
  EXPECT_FALSE(Sent("Velvet"));
}

TEST_F(ScoresTest, TheTopTenTakesTheCurrentScore) {
  Type("\r");
  visit.own.Thugs = 3;
  EXPECT_EQ(Run(TopTen), MenuReturn::Top);
  // 2000 + 5000 x 1 + 1000 x 3, under the name as the list shows it.
  EXPECT_NE(Get("CORVANT.BUL").find(" 10000 ,Velvet\r\n"), std::string::npos);
  EXPECT_TRUE(Sent("Velvet"));
}

// The caller's cash is set far above both entries to show that the live record plays no part.
// Money counts in ten-thousandths of a dollar: Money{5000} adds the .50 in 1,234,567.50.
TEST_F(ScoresTest, TheHighScoresAreThoseReadAtStartUp) {
  visit.all_time = {"VELVET ROSE", Money::Dollars(1234567) + Money{5000}, "11-30-2026"};
  visit.last_month = {"Nobody", Money{}, ""};
  visit.own.Cash = Money::Dollars(9999999);
  Type("\r");
  EXPECT_EQ(Run(HighScores), MenuReturn::Top);
  EXPECT_EQ(At(10, 30, 12), "VELVET ROSE ");
  EXPECT_EQ(At(11, 30, 10), "11-30-2026");
  EXPECT_EQ(At(12, 30, 23), "$          1,234,567.50");
  EXPECT_EQ(At(14, 30, 7), "Nobody ");
  EXPECT_EQ(At(15, 30, 23), "$                  0.00");
  EXPECT_FALSE(Sent("9,999,999"));
}

}  // namespace
}  // namespace corvanta::testing
