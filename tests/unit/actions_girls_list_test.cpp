/*
 * Checks the list of the caller's girls and the dumping of one of them, which may cost cash. D
 * asks for a slot, a girl with enough earnings demands a payment that Y accepts, and M leaves the
 * list. The house exists twice, in the visit and on disk, and the tests cover what happens when
 * the two differ.
 */
#include "actions/actions.h"
#include "actions_fixture.h"

namespace corvanta::testing {
namespace {

class GirlsListTest : public ActionTest {};

// Slot 3 stands in row 7, as the rows start at 5 for slot 1. The flag is Y, yet the list shows
// only a question mark.
TEST_F(GirlsListTest, TheListShowsEarningsAndHidesTheDisease) {
  AddGirl(3, "Scarlett", 7, 36, Money::Dollars(1312), "Y");
  Type("M");
  EXPECT_EQ(Run(GirlsList), MenuReturn::Top);
  EXPECT_EQ(At(7, 11, 8), "Scarlett");
  EXPECT_EQ(At(7, 28, 2), " 7");
  EXPECT_EQ(At(7, 37, 3), " 36");
  EXPECT_EQ(At(7, 47, 1), "?");
  EXPECT_EQ(At(7, 59, 20), "$              1,312");
  EXPECT_EQ(At(16, 56, 20), "$              2,000");
  EXPECT_EQ(fake.door.screen.At(7, 11).attr, 13);
}

// Up to 10 dollars earned she asks for nothing. At 11 the tenth would be 1 and is raised to 10,
// 1239 gives 123, and from 250,000 on the demand stays at 25,000.
TEST_F(GirlsListTest, AGirlDemandsATenthOfHerEarningsWithinBounds) {
  struct Case {
    int64_t earned;
    int64_t demand;  // 0: she leaves for nothing, without asking
  } cases[] = {
      {10, 0}, {11, 10}, {1239, 123}, {249999, 24999}, {250000, 25000}, {9000000, 25000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earned);
    visit.own = PlayerRecord{};
    visit.own.Cash = Money::Dollars(30000);
    AddGirl(2, "Ginger", 5, 36, Money::Dollars(c.earned));
    Type(c.demand == 0 ? "D2\rM" : "D2\rYM");
    EXPECT_EQ(Run(GirlsList), MenuReturn::Top);
    EXPECT_EQ(visit.own.Cash, Money::Dollars(30000 - c.demand));
    EXPECT_TRUE(visit.own.Girls[1].IsEmpty());
    EXPECT_EQ(visit.own.Girls[1], GirlSlot{});
    EXPECT_EQ(visit.own.OpenSlots, 10);
    EXPECT_EQ(At(6, 11, 6), "      ");
  }
}

TEST_F(GirlsListTest, AGirlStolenWhileTheListWasShownIsNeitherDumpedNorPaidFor) {
  // Earnings of 5 take the path without a demand and 1239 the one with a payment; both must notice
  // that she is gone.
  for (int64_t earned : {5, 1239}) {
    SCOPED_TRACE(earned);
    visit.own = PlayerRecord{};
    visit.own.Cash = Money::Dollars(30000);
    AddGirl(2, "Ginger", 5, 36, Money::Dollars(earned));
    // The list is drawn from the house as it was; on disk a rival has taken her since.
    PlayerRecord robbed = visit.own;
    robbed.Girls[1] = GirlSlot{};
    robbed.OpenSlots = 10;
    SavePlayerRecord(1, robbed);
    Type(earned > 10 ? "D2\rYM" : "D2\rM");
    // Called directly, because Run would first save the caller's record and overwrite the robbed
    // one on disk.
    EXPECT_EQ(GirlsList(visit), MenuReturn::Top);
    EXPECT_EQ(OwnOnDisk(), robbed);
    EXPECT_EQ(visit.own, robbed);
    EXPECT_TRUE(Sent("is not here any more!"));
  }
}

TEST_F(GirlsListTest, TheDemandLinesNameHerAndThePrice) {
  AddGirl(1, "Ginger", 5, 36, Money::Dollars(11));
  Type("D1\rq");
  Type("M");
  Run(GirlsList);
  // Another key than Y or N leaves the demand standing on the screen.
  EXPECT_EQ(At(18, 3, 56), "GINGER demands $                 10 to leave your house!");
  EXPECT_EQ(At(19, 3, 31), "Do you want to pay it? (Y/N)   ");
  EXPECT_FALSE(visit.own.Girls[0].IsEmpty());
}

// N keeps her without a wait; then Y meets a demand of 50 with 9 dollars in hand, which accounts
// for the three seconds.
TEST_F(GirlsListTest, NoOrTooLittleCashKeepsHer) {
  visit.own.Cash = Money::Dollars(9);
  AddGirl(1, "Ginger", 5, 36, Money::Dollars(500));
  Type("D1\rND1\rYM");
  EXPECT_EQ(Run(GirlsList), MenuReturn::Top);
  EXPECT_TRUE(Sent("Not enough "));
  EXPECT_EQ(fake.clock.slept, 3);
  EXPECT_EQ(visit.own.Girls[0].GirlName, "Ginger");
  EXPECT_EQ(visit.own.OpenSlots, 9);
  EXPECT_EQ(visit.own.Cash, Money::Dollars(9));
  EXPECT_EQ(fake.door.screen.RowText(20), std::string(80, ' '));
}

TEST_F(GirlsListTest, AnswersThatNameNoGirlAreIgnored) {
  // With 5 dollars earned she would leave without a question, so an answer wrongly taken for slot
  // 1 would show up at once.
  AddGirl(1, "Ginger", 5, 36, Money::Dollars(5));
  // An empty slot, out of range, a letter, a huge number.
  Type("D4\rD0\rD11\rDx\rD999\rM");
  EXPECT_EQ(Run(GirlsList), MenuReturn::Top);
  EXPECT_FALSE(Sent("dumped"));
  EXPECT_EQ(visit.own.OpenSlots, 9);
}

TEST_F(GirlsListTest, DumpingInAnEmptyHouseIsNotOffered) {
  Type("DM");
  EXPECT_EQ(Run(GirlsList), MenuReturn::Top);
  EXPECT_FALSE(Sent("Dump which girl?"));
}

}  // namespace
}  // namespace corvanta::testing
