/*
 * Plays single working nights against the real WorkNight with the chance taken out. A test sets up
 * the visiting player's record, queues the random draws in the order the night takes them, types
 * the keys for the coming pauses, and then checks the record, the screen and sometimes the stored
 * player file. The order of the queue matters: one luck draw per girl, followed at once by a
 * disease draw if she is at risk, then the police's draw, then one fine draw per girl if they
 * come. The keys matter too, since a missing one makes the line drop at that pause.
 */
#include <algorithm>
#include <vector>

#include "actions/actions.h"
#include "actions_fixture.h"

namespace corvanta::testing {
namespace {

// A draw that keeps the police away (INT(RND x 100) is 99).
constexpr double kNoFine = 0.995;

class WorkNightTest : public ActionTest {
 protected:
  // The night needs a day to spend, so each test starts with five. The payoff that keeps the
  // police away is this rate times the level: 1000 at level 1, 2000 at level 2.
  void SetUp() override {
    ActionTest::SetUp();
    visit.own.DaysLeft = 5;
    visit.payoff_rate = 1000;
  }
};

// Worth 5 times rating 36 is 180, and half of level 1 makes it 90. Luck runs from 0.76 at draw 0
// to just under 1.01 at the highest draw, and cents are dropped: 90 x 0.76 = 68.4 gives 68. A
// diseased girl brings in half, 34 or 45.
TEST_F(WorkNightTest, AGirlTakesWorthTimesRatingTimesHalfTheLevelTimesHerLuck) {
  struct Case {
    double luck;
    const char* diseased;
    int64_t takings;
  } cases[] = {
      {0, "N", 68},
      {kHighestDraw, "N", 90},
      {0, "Y", 34},
      {kHighestDraw, "Y", 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.luck << c.diseased);
    // A fresh record puts cash, condoms and girls back to their starting values, so no case builds
    // on the takings of the one before. It also clears DaysLeft, which must be set again.
    visit.own = PlayerRecord{};
    visit.own.DaysLeft = 5;
    AddGirl(1, "Scarlett", 5, 36, Money::Dollars(7), c.diseased);
    rng.draws = {c.luck, kNoFine};
    Type("\r");
    EXPECT_EQ(Run(WorkNight), MenuReturn::Values);
    EXPECT_EQ(visit.own.Cash, Money::Dollars(2000 + c.takings));
    EXPECT_EQ(visit.own.Girls[0].GirlEarned, Money::Dollars(7 + c.takings));
    EXPECT_EQ(visit.own.Girls[0].GirlDiseased, c.diseased);
    EXPECT_EQ(visit.own.DaysLeft, 4);
    EXPECT_EQ(visit.own.Condoms, 9);
  }
}

// At level 2 the half-level factor is 1, so worth times rating counts in full. Slots 2 and 7 show
// that gaps between the girls are skipped and that their draws are used in slot order.
TEST_F(WorkNightTest, TheNightsTotalIsShownInYellowOnBlue) {
  visit.own.Level = 2;
  AddGirl(2, "Scarlett", 5, 36);
  AddGirl(7, "Ginger", 10, 40);
  // 180 x 0.76 and 400 x 1.01 (just below): 136 + 403.
  rng.draws = {0, kHighestDraw, kNoFine};
  Type("\r");
  EXPECT_EQ(Run(WorkNight), MenuReturn::Values);
  EXPECT_TRUE(Sent("[corv0036.dat]"));
  EXPECT_TRUE(Sent("$                539"));
  EXPECT_EQ(visit.own.Girls[1].GirlEarned, Money::Dollars(136));
  EXPECT_EQ(visit.own.Girls[6].GirlEarned, Money::Dollars(403));
  EXPECT_FALSE(Sent("OUT OF CONDOMS!"));
  // The night's lines are cleared after the pause.
  EXPECT_EQ(At(19, 35, 46), std::string(46, ' '));
}

// The count goes down before the risk is judged, so the girl who takes the last condom is already
// at risk. With 3, slots 1 and 3 leave 2 and 1 behind, slot 4 leaves 0 and draws for disease, and
// so do 7 and 10. The count stops at 0.
TEST_F(WorkNightTest, GirlsWithoutASpareCondomRunTheRisk) {
  struct Case {
    float condoms;
    std::vector<int> at_risk;  // slots, in working order
    float left;
  } cases[] = {
      {3, {4, 7, 10}, 0},
      {0, {1, 3, 4, 7, 10}, 0},
      {10, {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condoms);
    visit.own = PlayerRecord{};
    visit.own.DaysLeft = 5;
    visit.own.Condoms = c.condoms;
    for (int slot : {1, 3, 4, 7, 10}) AddGirl(slot, "Girl" + std::to_string(slot));
    // Each girl's luck, then for a girl at risk the disease draw: 0 always infects.
    rng.draws.clear();
    for (int slot : {1, 3, 4, 7, 10}) {
      rng.draws.push_back(0.5);
      if (std::find(c.at_risk.begin(), c.at_risk.end(), slot) != c.at_risk.end()) rng.draws.push_back(0);
    }
    rng.draws.push_back(kNoFine);
    // The sent text piles up over the cases, so the search for the warning starts where this case
    // began.
    const size_t sent_before = fake.transport.sent.size();
    Type("\r");
    Run(WorkNight);
    // An empty queue proves that the girls with a condom to spare took no disease draw.
    EXPECT_TRUE(rng.draws.empty());
    for (int slot : {1, 3, 4, 7, 10}) {
      const bool risk = std::find(c.at_risk.begin(), c.at_risk.end(), slot) != c.at_risk.end();
      EXPECT_EQ(visit.own.Girls[slot - 1].GirlDiseased, risk ? "Y" : "N") << "slot " << slot;
    }
    EXPECT_EQ(visit.own.Condoms, c.left);
    EXPECT_EQ(fake.transport.sent.find("OUT OF CONDOMS!", sent_before) != std::string::npos,
              !c.at_risk.empty());
  }
}

TEST_F(WorkNightTest, TheRiskIsSixInAHundred) {
  visit.own.Condoms = 0;
  AddGirl(1, "Scarlett");
  AddGirl(2, "Ginger");
  // INT(RND x 100) of 5 infects, 6 does not.
  rng.draws = {0.5, 0.055, 0.5, 0.065, kNoFine};
  Type("\r");
  Run(WorkNight);
  EXPECT_EQ(visit.own.Girls[0].GirlDiseased, "Y");
  EXPECT_EQ(visit.own.Girls[1].GirlDiseased, "N");
}

// Takings are added before the fine is weighed, so a house that began with nothing holds 68 and
// can just pay 68. The second Enter answers the pause at the fine.
TEST_F(WorkNightTest, AFineEqualToTheCashIsPaid) {
  visit.own.Cash = Money{};
  AddGirl(1, "Scarlett");
  // Takings 68, the police call, and one girl's fine of 18 + 50.
  rng.draws = {0, 0.05, 0.185};
  Type("\r\r");
  EXPECT_EQ(Run(WorkNight), MenuReturn::Top);
  EXPECT_TRUE(Sent("[corv0006.dat]"));
  EXPECT_TRUE(Sent("[corv0007.dat]"));
  EXPECT_EQ(At(9, 50, 20), "$                 68");
  EXPECT_EQ(visit.own.Cash, Money{});
  EXPECT_FALSE(Sent("[corv0008.dat]"));
}

// Here the draw gives 19 + 50 = 69 against 68 in hand. The fine is not taken off: the stored
// record keeps the 68 and is marked for a restart, and the visit ends by exception instead of a
// menu return.
TEST_F(WorkNightTest, AFineOneDollarAboveTheCashWipesTheHouseOut) {
  visit.own.Cash = Money{};
  AddGirl(1, "Scarlett");
  rng.draws = {0, 0.05, 0.195};
  visit.log = std::make_unique<VisitLog>("corvant.log");
  Type("\r\r");
  EXPECT_THROW(Run(WorkNight), DoorExit);
  EXPECT_TRUE(Sent("[corv0008.dat]"));
  EXPECT_NE(Get("corvant.log").find(": the house was wiped out by a fine.\r\n"), std::string::npos);
  EXPECT_EQ(LoadPlayerRecord(1).RestartFlag, "Y");
  EXPECT_EQ(LoadPlayerRecord(1).Cash, Money::Dollars(68));
}

// The outcome is stored before the first pause, so hanging up cannot dodge a fine. A fined house
// shows 2000 + 68 - 68 = 2000 on disk even if the line drops at the takings.
TEST_F(WorkNightTest, TheNightStandsWhereverTheCallerHangsUp) {
  struct Case {
    const char* what;
    double fine_draw;  // the police's draw, then one girl's fine
    const char* keys;  // the pauses passed before the line drops
    int64_t cash;
    const char* restart;
  } cases[] = {
      {"at the takings, no police", kNoFine, "", 2068, "N"},
      {"at the takings, a fine to come", 0.185, "", 2000, "N"},
      {"at the fine", 0.185, "\r", 2000, "N"},
      {"at the takings, a wipe-out to come", 0.195, "", 68, "Y"},
      {"at the wipe-out", 0.195, "\r", 68, "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    visit.own = PlayerRecord{};
    visit.own.Alias = "VELVET";
    visit.own.DaysLeft = 5;
    // An empty purse makes the 69 dollar fine ruinous, while 2000 covers the 68 dollar one.
    visit.own.Cash = std::string(c.restart) == "Y" ? Money{} : Money::Dollars(2000);
    AddGirl(1, "Scarlett");
    // Every draw of the night is taken before its first pause.
    rng.draws = {0, c.fine_draw == kNoFine ? kNoFine : 0.05};
    if (c.fine_draw != kNoFine) rng.draws.push_back(c.fine_draw);
    Type(c.keys);
    EXPECT_THROW(Run(WorkNight), DoorExit);
    EXPECT_TRUE(rng.draws.empty());
    const PlayerRecord stored = OwnOnDisk();
    EXPECT_EQ(stored.Cash, Money::Dollars(c.cash));
    EXPECT_EQ(stored.RestartFlag, c.restart);
    EXPECT_EQ(stored.DaysLeft, 4);
    EXPECT_EQ(stored.Girls[0].GirlEarned, Money::Dollars(68));
  }
}

// At level 3 a girl makes 180 x 1.5 x 0.76 = 205.2, so 205. The draws are two lucks, the police,
// then a fine for each girl.
TEST_F(WorkNightTest, TheFineIsFiftyToOneFortyNinePerGirlTimesTheLevel) {
  visit.own.Cash = Money::Dollars(5000);
  visit.own.Level = 3;
  AddGirl(1, "Scarlett");
  AddGirl(2, "Ginger");
  // Takings 2 x 205; the fine (0 + 50 + 99 + 50) x 3 = 597.
  rng.draws = {0, 0, 0.0, 0.0, kHighestDraw};
  Type("\r\r");
  EXPECT_EQ(Run(WorkNight), MenuReturn::Top);
  EXPECT_EQ(visit.own.Cash, Money::Dollars(5000 + 410 - 597));
}

// Level 2 times the rate of 1000 makes 2000 due, and a payment equal to it is enough.
TEST_F(WorkNightTest, AHouseWithItsPayoffPaidIsNeverFined) {
  visit.own.Level = 2;
  visit.own.PaidOff = Money::Dollars(2000);
  AddGirl(1, "Scarlett");
  rng.draws = {0, 0};
  Type("\r");
  EXPECT_EQ(Run(WorkNight), MenuReturn::Values);
  EXPECT_FALSE(Sent("[corv0006.dat]"));

  // One dollar short and the same draw brings the police.
  visit.own.PaidOff = Money::Dollars(1999);
  rng.draws = {0, 0, 0};
  Type("\r\r");
  EXPECT_EQ(Run(WorkNight), MenuReturn::Top);
  EXPECT_TRUE(Sent("[corv0006.dat]"));
}

// No girl is added, so both refusals would apply; the missing GIRLS text shows that the days are
// checked first.
TEST_F(WorkNightTest, NoDaysLeftRefusesBeforeTheGirlsAreCounted) {
  visit.own.DaysLeft = 0;
  EXPECT_EQ(Run(WorkNight), MenuReturn::Prompt);
  EXPECT_TRUE(Sent("[corv0026.dat]"));
  EXPECT_FALSE(Sent("GIRLS"));
  EXPECT_EQ(fake.clock.slept, 3);
  EXPECT_EQ(visit.own.DaysLeft, 0);
}

TEST_F(WorkNightTest, NoGirlsRefusesWithoutSpendingADay) {
  EXPECT_EQ(Run(WorkNight), MenuReturn::Prompt);
  EXPECT_TRUE(Sent("first!"));
  EXPECT_EQ(visit.own.DaysLeft, 5);
  EXPECT_EQ(fake.clock.slept, 3);
  EXPECT_EQ(fake.door.screen.RowText(21), std::string(80, ' '));
}

// The disease draw of 0.5 gives 50, so she stays healthy. It must still be queued, because expert
// mode drops the warning but not the risk.
TEST_F(WorkNightTest, ExpertModeShowsTheTakingsOnRowThreeOnly) {
  visit.expert = true;
  visit.own.Condoms = 0;
  AddGirl(1, "Scarlett");
  rng.draws = {0, 0.5, kNoFine};
  Type("\r");
  EXPECT_EQ(Run(WorkNight), MenuReturn::Top);
  EXPECT_FALSE(Sent("[corv0036.dat]"));
  EXPECT_FALSE(Sent("OUT OF CONDOMS!"));
  EXPECT_NE(fake.door.screen.RowText(3).find("Money Made: $                 68"), std::string::npos);
}

}  // namespace
}  // namespace corvanta::testing
