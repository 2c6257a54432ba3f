// The thugs' fight: roll ranges, hits, the fixed thug losses, retreat and what is written when.
#include "actions_covert_fixture.h"

namespace corvanta::testing {
namespace {

// The fight screen's first picture (INT(RND x 100) of 50 or less).
constexpr double kFirstPicture = 0;
// A hit that takes 9 power points, and one that takes 5.
constexpr double kHeavyBlow = 0.99, kLightBlow = 0;

TEST_F(CovertTest, TheFightNoticeIsWrittenAndTheActionChargedBeforeTheFirstRound) {
  victim.Thugs = 4;
  rng.draws = {kFirstPicture};
  EXPECT_EQ(Play("5IRON JACK\r"), std::nullopt);  // hangs up at the fight screen
  EXPECT_TRUE(Noticed("Your THUGS were in a fight with VELVET"));
  EXPECT_EQ(visit.own.CovertLeft, 1);
  EXPECT_TRUE(Sent("[corv0030.dat]"));
  EXPECT_EQ(At(3, 68, 4), " 30 ");
  EXPECT_EQ(At(4, 68, 3), " 3 ");
  EXPECT_EQ(At(6, 68, 4), " 40 ");
  EXPECT_EQ(At(7, 68, 3), " 4 ");
  EXPECT_EQ(fake.door.screen.At(6, 69).attr, 0x4E);  // yellow on red
  EXPECT_EQ(OnDisk(), victim);
}

TEST_F(CovertTest, RollsRangeWiderOnlyWhenBothGangsHaveMoreThanFive) {
  struct Case {
    float own, theirs;
    const char* highest_roll;
  } cases[] = {{6, 5, " 99 "}, {5, 6, " 99 "}, {6, 6, " 149"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.own << " against " << c.theirs);
    visit.own.Thugs = c.own;
    visit.own.CovertLeft = 2;
    victim.Thugs = c.theirs;
    // The highest rolls there are miss both ways (powers 50 and 60).
    rng.draws = {0.6, kHighestDraw, kHighestDraw};
    EXPECT_EQ(Play("5IRON JACK\rA"), std::nullopt);
    EXPECT_TRUE(Sent("[corv0031.dat]"));
    EXPECT_EQ(At(9, 68, 4), c.highest_roll);
    EXPECT_EQ(At(10, 68, 4), c.highest_roll);
    EXPECT_EQ(At(12, 68, 5), "MISS!");
    EXPECT_EQ(At(13, 68, 5), "MISS!");
  }
}

TEST_F(CovertTest, TenThugsAgainstFiveHitEveryTime) {
  struct Case {
    float own, theirs;
    bool caller_wins;
    float own_after, theirs_after;
  } cases[] = {
      {10, 5, true, 9, 3},
      {5, 10, false, 3, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller_wins ? "the caller's ten" : "the victim's ten");
    fake.transport.sent.clear();
    RemoveFile("2.MSG");
    visit.own.Thugs = c.own;
    visit.own.CovertLeft = 2;
    victim.Thugs = c.theirs;
    // Every roll is the highest there is; only the side of 10 (power 100) hits. Six blows
    // of 9 take the other side from 50 to -4.
    rng.draws = {kFirstPicture};
    for (int round = 0; round < 6; ++round) {
      rng.draws.insert(rng.draws.end(), {kHighestDraw, kHighestDraw, kHeavyBlow});
    }
    // The caller hangs up at the pause after the fight: the losses are on disk already.
    EXPECT_EQ(Play("5IRON JACK\rAAAAAA"), std::nullopt);
    EXPECT_EQ(SentCount("HIT!"), 6);
    EXPECT_EQ(At(c.caller_wins ? 6 : 3, 68, 3), "-4 ");
    EXPECT_EQ(Sent("[corv0037.dat]"), c.caller_wins);
    EXPECT_EQ(Sent("[corv0038.dat]"), !c.caller_wins);
    EXPECT_EQ(visit.own.Thugs, c.own_after);
    EXPECT_EQ(OnDisk().Thugs, c.theirs_after);
    EXPECT_NE(Get("CORVANT.BUL").find("Iron Jack"), std::string::npos);
    EXPECT_EQ(visit.own.CovertLeft, 1);
  }
}

TEST_F(CovertTest, ThugLossesNeverGoBelowZero) {
  visit.own.Thugs = 1;
  victim.Thugs = 1;
  // Round 1: the caller hits for 9 (10 to 1), the victim misses; round 2: a hit for 5.
  rng.draws = {kFirstPicture, 0, kHighestDraw, kHeavyBlow, 0, kHighestDraw, kLightBlow};
  // Having won with his last thug, the caller still spies; then he has no thugs for more.
  EXPECT_EQ(Play("5IRON JACK\rAA\r\r5M"), MenuReturn::Top);
  EXPECT_EQ(visit.own.Thugs, 0);
  EXPECT_EQ(OnDisk().Thugs, 0);
  EXPECT_TRUE(Noticed("VELVET spied on you!"));
  EXPECT_TRUE(Sent("first!"));
  EXPECT_EQ(visit.own.CovertLeft, 1);  // the fight and the operation cost one together

  visit.own.Thugs = 1;
  victim.Thugs = 1;
  // The victim hits twice: 10 to 1 to -4.
  rng.draws = {kFirstPicture, kHighestDraw, 0, kHeavyBlow, kHighestDraw, 0, kLightBlow};
  EXPECT_EQ(Play("5IRON JACK\rAA\rM"), MenuReturn::Top);
  EXPECT_EQ(visit.own.Thugs, 0);
  EXPECT_EQ(OnDisk().Thugs, 0);
  EXPECT_EQ(visit.own.CovertLeft, 0);
}

TEST_F(CovertTest, ARetreatCostsTheActionButNoThugs) {
  victim.Thugs = 4;
  rng.draws = {kFirstPicture, kHighestDraw, kHighestDraw, kFirstPicture};
  // Keys other than A and R are ignored at the fight screen; a retreat may come at once.
  EXPECT_EQ(Play("5IRON JACK\rxAr5IRON JACK\rR"), MenuReturn::Top);
  EXPECT_EQ(visit.own.Thugs, 3);
  EXPECT_EQ(OnDisk().Thugs, 4);
  EXPECT_EQ(visit.own.CovertLeft, 0);
  EXPECT_FALSE(Noticed("VELVET spied on you!"));
  // The victim's top-ten entry is brought up to date all the same.
  EXPECT_NE(Get("CORVANT.BUL").find("Iron Jack"), std::string::npos);
}

}  // namespace
}  // namespace corvanta::testing
