// The five operations against a victim without thugs (so no fight comes first). Most cases
// hang up at the pause after the operation, which also shows that the victim's file was
// rewritten before anything waits.
#include <vector>

#include "actions_covert_fixture.h"

namespace corvanta::testing {
namespace {

constexpr double kCombination4999 = 0.5;  // INT(0.5 x 9999)

// The combination is 4999, so 12 is too low and 5000 is too high by just one. Each wrong guess
// replaces one bound of the hint. The keys run out at the next guess, which leaves the vault
// screen in the model for the checks.
TEST_F(CovertTest, VaultHintsNarrowFromZeroAndFrom9999) {
  struct Case {
    const char* guess;
    const char* message;
    const char* hint;
  } cases[] = {
      {"12", "Too Low!", "Number is between  12 and 9999"},
      {"5000", "Too High!", "Number is between 0 and  5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guess);
    // Each round costs one covert action; without this reset the gate would turn the later rounds
    // away.
    visit.own.CovertLeft = 2;
    rng.draws = {kCombination4999};
    EXPECT_EQ(Play(std::string("1IRON JACK\r") + c.guess + "\r"), std::nullopt);
    EXPECT_TRUE(Sent("[corv0039.dat]"));
    EXPECT_EQ(At(12, 33, 3), " 2 ");
    EXPECT_EQ(Trim(At(12, 49, 10)), c.message);
    EXPECT_EQ(Trim(At(13, 19, 42)), c.hint);
    EXPECT_EQ(Trim(At(15, 45, 5)), c.guess);
  }
  // Both bounds move, and an answer that is not a number uses no try.
  visit.own.CovertLeft = 2;
  rng.draws = {kCombination4999};
  EXPECT_EQ(Play("1IRON JACK\r12\rab\r-5\r6000\r"), std::nullopt);
  EXPECT_EQ(Trim(At(13, 19, 42)), "Number is between  12 and  6000");
  // Three tries less the two for 12 and 6000; neither ab nor -5 counts.
  EXPECT_EQ(At(12, 33, 3), " 1 ");
}

// A guess of four digits is taken without Enter: 99999998 is a wrong 9999 followed by the right
// 9998. Shorter guesses need Enter, and 0000 counts as 0.
TEST_F(CovertTest, TheRightCombinationTakesAllTheCash) {
  struct Case {
    double draw;
    const char* guesses;
    int64_t cash;
    const char* notice;
  } cases[] = {
      {0, "0\r", 500, "VELVET stole  500  dollars from you!"},
      // RND just below 1 gives 9998: 9999 is never the combination.
      {kHighestDraw, "99999998", 500, "VELVET stole  500  dollars from you!"},
      {0, "0000", 0, "VELVET stole  0  dollars from you!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guesses);
    // Two cases expect the same notice, so one left over from the round before would satisfy the
    // check.
    RemoveFile("2.MSG");
    visit.own.CovertLeft = 2;
    visit.own.Cash = Money::Dollars(2000);
    victim.Cash = Money::Dollars(c.cash);
    rng.draws = {c.draw};
    EXPECT_EQ(Play(std::string("1IRON JACK\r") + c.guesses), std::nullopt);
    EXPECT_TRUE(Sent("[corv0032.dat]"));
    EXPECT_EQ(visit.own.Cash, Money::Dollars(2000 + c.cash));
    // The line dropped at the pause, so this holds only if the caller's record is saved before the
    // wait.
    EXPECT_EQ(OwnOnDisk().Cash, Money::Dollars(2000 + c.cash));
    EXPECT_EQ(OnDisk().Cash, Money{});
    EXPECT_TRUE(Noticed(c.notice));
    EXPECT_EQ(Row(9), "IRON JACK says:");
    EXPECT_EQ(Row(10), "Come and get it");
  }
  // Still the screen of the last case: an empty till counts as a successful theft of 0 dollars.
  EXPECT_EQ(Row(7), "You managed to steal $                  0!!");
}

TEST_F(CovertTest, WithNoTriesEveryValidGuessIsRefused) {
  visit.settings.VaultAttempts = 0;
  rng.draws = {kCombination4999};
  // Both 1 and the right combination 4999 are refused, which makes the two refusals counted below;
  // x is no valid guess and adds none. The small m leaves the vault and the capital M the menu.
  EXPECT_EQ(Play("1IRON JACK\r1\r4999x\rm\rM"), MenuReturn::Top);
  EXPECT_EQ(SentCount("NO TRIES LEFT!"), 2);
  EXPECT_FALSE(Sent("[corv0032.dat]"));
  EXPECT_EQ(OnDisk().Cash, Money::Dollars(500));
  EXPECT_EQ(visit.own.Cash, Money::Dollars(2000));
  // The action is charged even though no try was possible.
  EXPECT_EQ(visit.own.CovertLeft, 1);
  EXPECT_NE(Get("CORVANT.BUL").find("Iron Jack"), std::string::npos);  // M still closes
}

TEST_F(CovertTest, AStolenGirlMovesToTheLowestFreeSlotWithHerDisease) {
  AddGirl(1, "Ruby");
  AddGirl(2, "Pearl");
  AddGirl(3, "Jade");
  AddGirl(5, "Opal");
  VictimGirl(3, "Ginger", "Y");
  // 0, 11 and a letter ask again.
  EXPECT_EQ(Play("2IRON JACK\r0\r11\rx\r3\r"), std::nullopt);
  EXPECT_EQ(SentCount("to try and steal <1-10>? "), 4);
  // Slots 1, 2, 3 and 5 are taken, so she lands in slot 4, index 3. Her name, disease and other
  // values come along, but the 300 dollars in the last field become zero.
  EXPECT_EQ(visit.own.Girls[3], (GirlSlot{"Ginger", 7, "Y", 40, Money{}}));
  EXPECT_EQ(visit.own.OpenSlots, 5);
  EXPECT_EQ(OwnOnDisk(), visit.own);  // the line dropped at the pause: she is kept all the same
  const PlayerRecord after = OnDisk();
  EXPECT_EQ(after.Girls[2], GirlSlot{});
  EXPECT_EQ(after.OpenSlots, 10);
  EXPECT_TRUE(Noticed("VELVET stole a whore from you!"));
  EXPECT_EQ(Row(8), "You managed to steal a whore!!");
  EXPECT_EQ(Row(10), "IRON JACK says:");
}

// The action is charged on disk before the steal, and the girl's move must not reach either record
// when the update throws. Otherwise she could end up in both houses or in neither.
TEST_F(CovertTest, AFailedTopTenUpdateDuringAStealLeavesBothHousesAsTheyWere) {
  AddGirl(1, "Ruby");
  VictimGirl(3, "Ginger");
  // The bulletin's directory is gone: the update cannot be written and the visit ends with
  // the failure, which the visit reports to the caller and the log.
  std::string list = "gone/CORVANT.BLT\r\n";
  for (int rank = 1; rank <= 10; ++rank) list += "0,NO NAME\r\n";
  Put("CORVANT.BUL", list);
  // Copied before the visit, because Play changes visit.own in memory.
  const PlayerRecord own_before = visit.own;
  EXPECT_THROW(Play("2IRON JACK\r3\r"), FileError);
  EXPECT_EQ(OnDisk(), victim);
  PlayerRecord charged = own_before;
  charged.CovertLeft -= 1;
  EXPECT_EQ(OwnOnDisk(), charged);
}

TEST_F(CovertTest, AnEmptySlotStealsNothing) {
  VictimGirl(3, "Ginger");
  EXPECT_EQ(Play("2IRON JACK\r5\r"), std::nullopt);
  EXPECT_EQ(OnDisk(), victim);
  EXPECT_EQ(visit.own.OpenSlots, 10);
  // The attempt is reported to the victim even though the slot was empty.
  EXPECT_TRUE(Noticed("VELVET tried to steal a whore from you!"));
  EXPECT_EQ(Row(9), "Sorry, seems like she was out of the house!");
}

TEST_F(CovertTest, LevelsDestroyedDependOnTheHousesLevel) {
  struct Case {
    float level;
    std::vector<double> draws;  // success (INT(RND x 100) of 33 or less), then the count
    float after;
    const char* number;
  } cases[] = {
      {2, {0}, 1, " 1"},
      {19, {0.335}, 18, " 1"},
      {39, {0, kHighestDraw}, 38, " 1"},
      {40, {0, kHighestDraw}, 38, " 2"},
      {60, {0, kHighestDraw}, 57, " 3"},
      {80, {0, 0}, 78, " 2"},
      {99, {0, kHighestDraw}, 95, " 4"},
      {150, {0, 0}, 148, " 2"},
      {150, {0, kHighestDraw}, 145, " 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    RemoveFile("2.MSG");
    visit.own.CovertLeft = 2;
    victim.Level = c.level;
    rng.draws.assign(c.draws.begin(), c.draws.end());
    EXPECT_EQ(Play("3IRON JACK\r"), std::nullopt);
    EXPECT_EQ(OnDisk().Level, c.after);
    EXPECT_TRUE(Noticed(std::string("VELVET destroyed ") + c.number + " level from your house!"));
    EXPECT_EQ(Row(7), std::string("You managed to destroy ") + c.number + " level(s)!!");
  }
}

// The highest loss draw takes 0 of 1 thug and 9 of 10, so one thug is left in both cases. The
// victim's record stays as it was; only the notice tells of the attempt.
TEST_F(CovertTest, AFailedDestroyCostsThugs) {
  struct Case {
    float thugs;
    double loss_draw;
    float after;
    const char* lost;
  } cases[] = {{1, kHighestDraw, 1, " 0"}, {10, kHighestDraw, 1, " 9"}, {10, 0, 10, " 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.thugs << " thugs, " << c.loss_draw);
    RemoveFile("2.MSG");
    visit.own.CovertLeft = 2;
    visit.own.Thugs = c.thugs;
    rng.draws = {0.34, c.loss_draw};  // 34: the attempt fails
    EXPECT_EQ(Play("3IRON JACK\r"), std::nullopt);
    EXPECT_EQ(visit.own.Thugs, c.after);
    EXPECT_EQ(OnDisk(), victim);
    EXPECT_TRUE(Noticed("VELVET tried destroying a level from your house!\r\n" + std::string(c.lost) +
                        " thugs were killed in the process! <grin>"));
    EXPECT_EQ(Row(9), std::string("You lost ") + c.lost + " thugs in the failed attempt!");
  }
}

// Each slot reached uses one draw, and a draw below 0.5 infects: 0.49 gives Y, 0.5 gives N. With
// 25 thugs the reach stops at ten slots. Only slots 1 to 5 hold girls, yet empty slots 7 and 9 are
// flagged too.
TEST_F(CovertTest, PillageReachesOneSlotPerThugUpToTen) {
  struct Case {
    float thugs;
    std::vector<double> draws;
    const char* diseased;  // the victim's ten flags afterwards
  } cases[] = {
      {3, {0, 0, 0}, "YYYNNNNNNN"},
      {25, {0, 0.5, 0.49, 0.5, 0, 0.5, 0, 0.5, 0, kHighestDraw}, "YNYNYNYNYN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thugs);
    RemoveFile("2.MSG");
    visit.own.CovertLeft = 2;
    // Start from a fresh record, because VictimGirl lowers OpenSlots on each call and a second
    // filling would count the same five girls twice.
    victim = PlayerRecord{};
    victim.Alias = "IRON JACK";
    for (int slot = 1; slot <= 5; ++slot) VictimGirl(slot, "Girl");
    visit.own.Thugs = c.thugs;
    rng.draws.assign(c.draws.begin(), c.draws.end());
    EXPECT_EQ(Play("4IRON JACK\r"), std::nullopt);
    std::string flags;
    for (const GirlSlot& girl : OnDisk().Girls) flags += girl.GirlDiseased;
    EXPECT_EQ(flags, c.diseased);
    EXPECT_TRUE(Noticed("VELVET pillaged your women!"));
    EXPECT_EQ(Row(7), "You managed to pillage some of the women!!");
  }
}

// Spying only reads the victim's record: the notice goes to 2.MSG, and the cost is the caller's
// one covert action. The doubled blanks in the expected rows come from numbers printed with a
// leading blank.
TEST_F(CovertTest, SpyingShowsTheHouseEvenWithoutGirls) {
  EXPECT_EQ(Play("5IRON JACK\r"), std::nullopt);
  EXPECT_EQ(Row(7), "You obtain the following information:");
  EXPECT_EQ(Row(9), "Your opponent last played on: 12-20-2026");
  EXPECT_EQ(Row(10), "Condoms on hand:  10");
  EXPECT_EQ(Row(11), "Cash on hand: $                500");
  EXPECT_EQ(Row(12), "House Level:  3");
  EXPECT_EQ(Row(13), "Number of Whores:  0");
  EXPECT_EQ(fake.door.screen.At(13, 40).attr, 0x07);
  EXPECT_TRUE(Noticed("VELVET spied on you!"));
  EXPECT_EQ(OnDisk(), victim);
  EXPECT_EQ(visit.own.CovertLeft, 1);
}

}  // namespace
}  // namespace corvanta::testing
