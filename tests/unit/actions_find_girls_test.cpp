#include <memory>

#include "actions/actions.h"
#include "actions_fixture.h"
#include "core/records/visit_log.h"

namespace corvanta::testing {
namespace {

class FindGirlsTest : public ActionTest {
 protected:
  // A name list of `count` lines, "Girl 1" to "Girl <count>".
  void PutNames(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "Girl " + std::to_string(n) + "\r\n";
    Put("wnames.dat", text);
  }
};

TEST_F(FindGirlsTest, AKeptGirlMovesIntoTheLowestFreeSlot) {
  PutNames(200);
  for (int slot : {1, 2, 3, 4, 5, 8}) AddGirl(slot, "Old");
  // Line INT(0.5 x 200) + 1, worth INT(0.25 x 10 + 32), rating INT(0.75 x 10) + 1.
  rng.draws = {0.5, 0.25, 0.75};
  Type("LKM");
  EXPECT_EQ(Run(FindGirls), MenuReturn::Top);
  EXPECT_EQ(visit.own.Girls[5], (GirlSlot{"Girl 101", 8, "N", 34, Money{}}));
  EXPECT_EQ(visit.own.OpenSlots, 3);
  EXPECT_TRUE(Sent("Girl 101"));
  EXPECT_EQ(visit.looks, 1);
}

TEST_F(FindGirlsTest, ThreeLooksTurnedDownEndTheChancesForTheVisit) {
  PutNames(200);
  rng.draws = {0, 0, 0, 0.1, 0.1, 0.1, 0.2, 0.2, 0.2};
  // The fourth L does nothing.
  Type("LLLLLLLM");
  EXPECT_EQ(Run(FindGirls), MenuReturn::Top);
  EXPECT_EQ(visit.looks, 3);
  EXPECT_EQ(visit.own.OpenSlots, 10);
  EXPECT_TRUE(Sent("Girl 41"));

  Type("\r");
  EXPECT_EQ(Run(FindGirls), MenuReturn::Top);
  EXPECT_TRUE(Sent("[corv0023.dat]"));
}

TEST_F(FindGirlsTest, KeepingTheLastGirlFillsTheHouse) {
  PutNames(200);
  for (int slot = 1; slot <= 9; ++slot) AddGirl(slot, "Old");
  rng.draws = {0, 0, 0};
  Type("LKxLM");
  EXPECT_EQ(Run(FindGirls), MenuReturn::Top);
  EXPECT_EQ(visit.own.OpenSlots, 0);
  EXPECT_EQ(visit.own.Girls[9].GirlName, "Girl 1");
  // The full house is told twice (x, then L), three seconds each.
  EXPECT_EQ(fake.clock.slept, 6);
  EXPECT_EQ(visit.looks, 1);

  Type("\r");
  EXPECT_EQ(Run(FindGirls), MenuReturn::Top);
  EXPECT_TRUE(Sent("[corv0022.dat]"));
}

TEST_F(FindGirlsTest, AShortNameListIsReadRoundFromItsTopAndLogged) {
  PutNames(3);
  visit.log = std::make_unique<VisitLog>("corvant.log");
  // Line 3 is on the list; then the highest draws: line 200, worth 41, rating 10.
  rng.draws = {0.01, 0, 0, kHighestDraw, kHighestDraw, kHighestDraw};
  Type("LLLKM");
  EXPECT_EQ(Run(FindGirls), MenuReturn::Top);
  EXPECT_EQ(visit.own.Girls[0], (GirlSlot{"Girl 2", 10, "N", 41, Money{}}));
  visit.log.reset();
  EXPECT_EQ(Get("corvant.log"), "     The girls' name list wnames.dat holds 3 names, not 200.\r\n");
}

TEST_F(FindGirlsTest, AMissingNameListIsReportedAndTheLookNotCounted) {
  Type("L");
  EXPECT_EQ(Run(FindGirls), MenuReturn::Top);
  EXPECT_NE(fake.door.screen.RowText(20).find("The girls' name list is missing; tell the sysop!"),
            std::string::npos);
  EXPECT_EQ(fake.clock.slept, 3);
  EXPECT_EQ(visit.looks, 0);
  EXPECT_EQ(visit.own.OpenSlots, 10);
}

}  // namespace
}  // namespace corvanta::testing
