// The main menu: the values of the status screen, the expert lines, the dispatch.
#include <gtest/gtest.h>

#include <string>

#include "core/records/player_record.h"
#include "core/visit/main_menu.h"
#include "in_temp_dir.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeDoor;

int g_runs = 0;
MenuReturn CountRun(Visit&) {
  ++g_runs;
  return MenuReturn::Prompt;
}
// The caller's record changed on disk behind the visit's back, as another node changes it.
void ChangeOnDisk(Visit& visit, Money cash, const std::string& alias) {
  PlayerRecord r = LoadPlayerRecord(visit.record_number);
  r.Cash = cash;
  r.Alias = alias;
  SavePlayerRecord(visit.record_number, r);
}
MenuReturn Overspend(Visit& visit) {
  ChangeOnDisk(visit, Money::Dollars(-50), visit.own.Alias);
  return MenuReturn::Top;
}
// A rival cracks the vault while the caller is in a command that leaves the screen up.
MenuReturn RobbedMeanwhile(Visit& visit) {
  ChangeOnDisk(visit, Money::Dollars(7), visit.own.Alias);
  return MenuReturn::Values;
}
// A new month began and another player took the record number.
MenuReturn TakenOver(Visit& visit) {
  ChangeOnDisk(visit, Money::Dollars(2000), "SOMEONE ELSE");
  return MenuReturn::Top;
}

constexpr MenuEntry kTable[] = {{'R', Redraw},    {'X', ToggleExpert},    {'K', CountRun},
                                {'O', Overspend}, {'V', RobbedMeanwhile}, {'T', TakenOver}};

class MainMenuTest : public testing::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    Put("corv0001.dat", "status screen\r\n");
    fake.door.state.LocalDisplay = false;  // so the hang-up that ends each run keeps the screen
    visit.record_number = 1;
    g_runs = 0;
  }
  // Run the menu on the keys until the caller's line drops, the record stored as set up.
  void Play(const std::string& keys) {
    SavePlayerRecord(visit.record_number, visit.own);
    fake.transport.Type(keys);
    EXPECT_THROW(MainMenu(visit, kTable), DoorExit);
  }
  std::string At(int row, int column, size_t width) const {
    return fake.door.screen.RowText(row).substr(column - 1, width);
  }

  FakeDoor fake;
  Random rng;
  Visit visit{fake.door, rng};
};

TEST_F(MainMenuTest, TheStatusScreenShowsEveryValueAtItsPlace) {
  visit.own.Cash = Money::Dollars(1234567);
  visit.own.Thugs = 3;
  for (int slot : {1, 2}) visit.own.Girls[slot - 1].GirlName = "GIRL";
  visit.own.OpenSlots = 8;
  visit.own.Condoms = 12;
  visit.own.Level = 2;
  visit.own.PaidOff = Money::Dollars(500);
  visit.own.DaysLeft = 6;
  Play("");
  EXPECT_EQ(At(2, 56, 5), " v1.1");
  EXPECT_EQ(At(4, 51, 21), " $          1,234,567");
  EXPECT_EQ(At(5, 52, 3), " 3 ");
  EXPECT_EQ(At(6, 52, 3), " 2 ");
  EXPECT_EQ(At(7, 52, 4), " 12 ");
  EXPECT_EQ(At(8, 52, 20), "$          1,247,567");  // 1234567 + 2 x 5000 + 3 x 1000
  EXPECT_EQ(At(9, 52, 2), " 2");
  EXPECT_EQ(At(11, 52, 20), "$                500");
  EXPECT_EQ(At(13, 52, 2), " 6");
  EXPECT_EQ(fake.door.screen.At(13, 53).attr, 0x1F);  // white on blue
  EXPECT_EQ(At(16, 52, 3), " 60");
  EXPECT_EQ(fake.door.screen.At(16, 53).attr, 0x0F);  // white on black
}

TEST_F(MainMenuTest, FiveDaysLeftBlinkInRed) {
  visit.own.DaysLeft = 5;
  Play("");
  EXPECT_EQ(fake.door.screen.At(13, 53).attr, 0x80 | 0x1C);
}

TEST_F(MainMenuTest, CashBelowZeroShowsAndStaysAsZero) {
  Play("o");
  EXPECT_EQ(visit.own.Cash, Money{});
  EXPECT_EQ(LoadPlayerRecord(1).Cash, Money{});
  EXPECT_EQ(At(4, 52, 20), "$                  0");
}

TEST_F(MainMenuTest, EveryRedrawShowsTheRecordAsItIsOnDiskNow) {
  Play("v");
  EXPECT_EQ(visit.own.Cash, Money::Dollars(7));
  EXPECT_EQ(At(4, 52, 20), "$                  7");
}

TEST_F(MainMenuTest, ARecordThatIsAnotherPlayersByNowEndsTheVisitUnwritten) {
  visit.own.Alias = "ROSIE";
  Play("t");
  EXPECT_NE(fake.door.screen.RowText(10).find("Your house is gone"), std::string::npos);
  EXPECT_EQ(LoadPlayerRecord(1).Alias, "SOMEONE ELSE");
}

TEST_F(MainMenuTest, KeysWorkInEitherCaseAndOthersOnlyWaitForTheNext) {
  Play("k1\rzK");
  EXPECT_EQ(g_runs, 2);
  // One status screen only: the keys that run nothing redraw nothing.
  size_t shown = 0;
  for (size_t at = 0; (at = fake.transport.sent.find("status screen", at)) != std::string::npos; ++at) {
    ++shown;
  }
  EXPECT_EQ(shown, 1u);
}

TEST_F(MainMenuTest, ExpertModeShowsTwoLines) {
  fake.door.state.MinutesAllowed = 4;
  fake.door.state.MinutesLeft = 4;
  visit.own.DaysLeft = 20;
  visit.expert = true;
  Play("");
  EXPECT_NE(fake.door.screen.RowText(1).find("MAIN MENU: (B,C,D,F,G,H,M,N,P,Q,R,S,T,U,V,W,X)"),
            std::string::npos);
  EXPECT_NE(fake.door.screen.RowText(2).find("CASH:$              2,000  DAYSL: 20  TIME: 4  COND: 10"),
            std::string::npos);
}

TEST_F(MainMenuTest, TheShopsResultsGoBackIntoTheRecord) {
  for (const char* screen : {"corv0005.dat", "corv0009.dat", "corv0017.dat", "corv0018.dat"}) {
    Put(screen, "SHOP SCREEN\r\n");
  }
  Put("condom.pri", "7,17,35,70\r\n");
  struct Case {
    const char* what;
    MenuHandler handler;
    const char* keys;
    int64_t cash, paid;
    float condoms, thugs, level;
    int64_t cash_after, paid_after;
    float condoms_after, thugs_after, level_after;
    int64_t cash_on_disk = -1;  // the cash another node left meanwhile, when not -1
  } cases[] = {
      {"a pack of 25", BuyCondoms, "2m", 17, 5, 10, 0, 1, 0, 5, 35, 0, 1},
      {"a thug", HireThugs, "bm", 5000, 5, 10, 9, 1, 4000, 5, 10, 10, 1},
      {"a payoff", PayOff, "p12\rm", 100, 5, 10, 0, 3, 88, 17, 10, 0, 3},
      {"a level bought clears the payoff", Upgrade, "y\r", 5000, 500, 10, 0, 1, 0, 0, 10, 0, 2},
      {"no level, no change", Upgrade, "\r", 4999, 500, 10, 0, 1, 4999, 500, 10, 0, 1},
      // The shop priced it from the cash it showed; the cash there now is too little.
      {"a thug, robbed meanwhile", HireThugs, "bm", 5000, 5, 10, 0, 1, 500, 5, 10, 0, 1, 500},
      {"a pack, robbed meanwhile", BuyCondoms, "1m", 100, 5, 10, 0, 1, 3, 5, 10, 0, 1, 3},
      {"a level, robbed meanwhile", Upgrade, "y\r", 5000, 500, 10, 0, 1, 4000, 500, 10, 0, 1, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    visit.own.Cash = Money::Dollars(c.cash);
    visit.own.PaidOff = Money::Dollars(c.paid);
    visit.own.Condoms = c.condoms;
    visit.own.Thugs = c.thugs;
    visit.own.Level = c.level;
    SavePlayerRecord(1, visit.own);
    if (c.cash_on_disk >= 0) {
      PlayerRecord robbed = LoadPlayerRecord(1);
      robbed.Cash = Money::Dollars(c.cash_on_disk);
      SavePlayerRecord(1, robbed);
    }
    fake.transport.Type(c.keys);
    EXPECT_EQ(c.handler(visit), MenuReturn::Top);
    EXPECT_EQ(LoadPlayerRecord(1), visit.own);
    EXPECT_EQ(visit.own.Cash, Money::Dollars(c.cash_after));
    EXPECT_EQ(visit.own.PaidOff, Money::Dollars(c.paid_after));
    EXPECT_EQ(visit.own.Condoms, c.condoms_after);
    EXPECT_EQ(visit.own.Thugs, c.thugs_after);
    EXPECT_EQ(visit.own.Level, c.level_after);
  }
}

}  // namespace
}  // namespace corvanta
