/*
 * Checks the doctor's visit, where the caller pays a fee for the whole house and then a separate
 * price for curing one girl. The tests fill the caller's slots, queue the answers in advance and
 * compare cash, disease flags and screen text afterwards. The queued keys must follow the order of
 * the prompts: Y for the fee, a slot number with Enter, Y or N for the cure, then M with Enter to
 * leave. Once paid, the fee is kept whether or not a cure follows.
 */
#include "actions/actions.h"
#include "actions_fixture.h"

namespace corvanta::testing {
namespace {

class DoctorTest : public ActionTest {};

// The fees fit 30 dollars x girls x level: 3 girls at level 2 pay 180, while 10 at level 40 would
// pay 12,000 and are held to 10,000.
TEST_F(DoctorTest, TheFeeGrowsWithGirlsAndLevelUpToTenThousand) {
  struct Case {
    int girls;
    float level;
    const char* shown;
    int64_t fee;
  } cases[] = {
      {1, 1, "$                 30", 30},
      {3, 2, "$                180", 180},
      {10, 40, "$             10,000", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.girls);
    visit.own = PlayerRecord{};
    visit.own.Cash = Money::Dollars(50000);
    visit.own.Level = c.level;
    for (int slot = 1; slot <= c.girls; ++slot) AddGirl(slot, "Girl");
    Type("YM\r");
    EXPECT_EQ(Run(Doctor), MenuReturn::Top);
    EXPECT_TRUE(Sent(c.shown));
    EXPECT_EQ(visit.own.Cash, Money::Dollars(50000 - c.fee));
  }
}

// The tenth is cut to whole dollars, so 95 gives 9 and 9 gives 0; 100,010 would give 10,001 and is
// held to 10,000.
TEST_F(DoctorTest, TheCureCostsATenthOfHerEarningsUpToTenThousand) {
  struct Case {
    int64_t earned;
    const char* shown;
    int64_t price;
  } cases[] = {
      {95, "It will cost $                  9 to cure SCARLETT", 9},
      {9, "It will cost $                  0 to cure SCARLETT", 0},
      {100010, "It will cost $             10,000 to cure SCARLETT", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earned);
    visit.own = PlayerRecord{};
    visit.own.Cash = Money::Dollars(20000);
    AddGirl(1, "Scarlett", 5, 36, Money::Dollars(c.earned), "Y");
    // The fee, the girl, the cure, and leaving.
    Type("Y1\rYM\r");
    EXPECT_EQ(Run(Doctor), MenuReturn::Top);
    EXPECT_TRUE(Sent(c.shown));
    EXPECT_EQ(visit.own.Girls[0].GirlDiseased, "N");
    EXPECT_EQ(visit.own.Cash, Money::Dollars(20000 - 30 - c.price));
    // The list is drawn again with her new flag.
    EXPECT_EQ(At(5, 59, 1), "N");
  }
}

// Earnings of 9 dollars make the price zero, but the question is still asked and N is respected.
// Only the fee of 30 is gone.
TEST_F(DoctorTest, AFreeCureStillNeedsTheYesAndNoLeavesHerSick) {
  AddGirl(2, "Ginger", 5, 36, Money::Dollars(9), "Y");
  Type("Y2\rN");
  Type("M\r");
  EXPECT_EQ(Run(Doctor), MenuReturn::Top);
  EXPECT_EQ(visit.own.Girls[1].GirlDiseased, "Y");
  EXPECT_EQ(visit.own.Cash, Money::Dollars(2000 - 30));
  EXPECT_EQ(At(6, 59, 1), "Y");
}

TEST_F(DoctorTest, AnswersThatNameNoSickGirlAreIgnored) {
  AddGirl(1, "Scarlett", 5, 36, Money::Dollars(500), "N");
  AddGirl(2, "Ginger", 5, 36, Money::Dollars(500), "Y");
  // A healthy girl, an empty slot, out of range, a letter, a huge number: none asks to cure.
  Type("Y1\r5\r0\r11\rx\r999\rm\r");
  EXPECT_EQ(Run(Doctor), MenuReturn::Top);
  EXPECT_FALSE(Sent("It will cost"));
  EXPECT_EQ(visit.own.Girls[1].GirlDiseased, "Y");
}

// The 40 dollars cover the fee of 30, but the 10 left are short of the 50 for the cure. The fee is
// not given back.
TEST_F(DoctorTest, TooLittleCashForTheCureLeavesHerSick) {
  visit.own.Cash = Money::Dollars(40);
  AddGirl(1, "Scarlett", 5, 36, Money::Dollars(500), "Y");
  Type("Y1\rYM\r");
  EXPECT_EQ(Run(Doctor), MenuReturn::Top);
  EXPECT_TRUE(Sent("Not enough money!"));
  EXPECT_EQ(visit.own.Girls[0].GirlDiseased, "Y");
  EXPECT_EQ(visit.own.Cash, Money::Dollars(10));
  EXPECT_EQ(fake.clock.slept, 3);
  EXPECT_EQ(fake.door.screen.RowText(21), std::string(80, ' '));
}

TEST_F(DoctorTest, LeavingAtTheFeeOrLackingItChargesNothing) {
  AddGirl(1, "Scarlett");
  Type("xN");
  EXPECT_EQ(Run(Doctor), MenuReturn::Top);
  EXPECT_EQ(visit.own.Cash, Money::Dollars(2000));
  EXPECT_FALSE(Sent("[corv0028.dat]"));

  // One dollar short of the fee. No keys are typed for this second run, so the refusal must come
  // without waiting for an answer.
  visit.own.Cash = Money::Dollars(29);
  EXPECT_EQ(Run(Doctor), MenuReturn::Top);
  EXPECT_TRUE(Sent("Not enough "));
  EXPECT_EQ(visit.own.Cash, Money::Dollars(29));
  EXPECT_EQ(fake.clock.slept, 3);
}

TEST_F(DoctorTest, NoGirlsGoesBackToThePromptWithoutAFee) {
  EXPECT_EQ(Run(Doctor), MenuReturn::Prompt);
  EXPECT_TRUE(Sent("No girls to examine!"));
  EXPECT_FALSE(Sent("[corv0027.dat]"));
  EXPECT_EQ(fake.clock.slept, 3);
  EXPECT_EQ(fake.door.screen.RowText(22), std::string(80, ' '));
  EXPECT_EQ(visit.own.Cash, Money::Dollars(2000));
}

}  // namespace
}  // namespace corvanta::testing
