// The four shops, driven by a scripted caller.
#include <gtest/gtest.h>

#include "unit/services_fixture.h"

namespace corvanta::testing {
namespace {

// A test types a key script, runs one shop, and checks the arguments that come back along with the
// bytes sent or the fake door's screen. Sent bytes pile up from visit to visit, so tests that
// count or search them clear them in between.
class ShopsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    for (const char* screen : {"corv0005.dat", "corv0009.dat", "corv0017.dat", "corv0018.dat"}) {
      Put(screen, "SHOP SCREEN\r\n");
    }
    // Prices for keys 1 to 4 in order. The purchase cases rest on them: two packs at 7 take 20
    // dollars down to 6.
    Put("condom.pri", "7,17,35,70\r\n");
  }
  // Keys are queued before the run because the shop reads them while it runs. Unless the shop is
  // closed, they must end with the key that leaves it, or the shop goes on waiting for input.
  CommandArgs Shop(const char* word, const std::string& keys, int64_t cash, float number, int64_t paid = 0) {
    fake.transport.Type(keys);
    return Run({.ArgWord = word,
                .ArgMoney = Money::Dollars(cash),
                .ArgMoney2 = Money::Dollars(paid),
                .ArgNumber = number});
  }
};

struct PurchaseCase {
  const char* what;
  const char* keys;
  int64_t cash;
  float number;
  int64_t cash_after;
  float number_after;
};

TEST_F(ShopsTest, CondomPurchases) {
  // Key 1 adds 10, key 2 adds 25 and key 4 adds 100, so 10 and one pack 2 make 35. With 34
  // dollars, pack 3 at 35 is one dollar short and neither value may move.
  const PurchaseCase cases[] = {
      {"exact price leaves 0", "2m", 17, 10, 0, 35},
      {"the largest pack", "4M", 75, 0, 5, 100},
      {"two packs", "11m", 20, 10, 6, 30},
      {"too little cash buys nothing", "3m", 34, 10, 34, 10},
      {"other keys buy nothing", "50xM", 100, 10, 100, 10},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandArgs after = Shop("CONDOM", c.keys, c.cash, c.number);
    EXPECT_EQ(after.ArgMoney, Money::Dollars(c.cash_after));
    EXPECT_EQ(after.ArgNumber, c.number_after);
  }
}

TEST_F(ShopsTest, CondomRedrawsOnlyAfterAPackKey) {
  // The cursor move to row 12, column 54, where the number of condoms is drawn, stands for a
  // drawing of the numbers.
  const std::string condoms_at = "\x1b[12;54f";
  Shop("CONDOM", "m", 100, 10);
  const int one_draw = SentCount(condoms_at);
  // Without this check, a position that is never sent would make the counts below agree as 0 and
  // 0.
  ASSERT_GT(one_draw, 0);
  EXPECT_TRUE(Sent("\x1b[9;52f\x1b[1;37;40m$                 70"));
  fake.transport.sent.clear();
  Shop("CONDOM", "5x m", 100, 10);
  EXPECT_EQ(SentCount(condoms_at), one_draw);
  fake.transport.sent.clear();
  Shop("CONDOM", "3m", 1, 10);  // a pack that cannot be paid for still redraws
  // One drawing on entry and one after key 3, although 1 dollar does not pay for the pack.
  EXPECT_EQ(SentCount(condoms_at), 2 * one_draw);
}

TEST_F(ShopsTest, CondomShopClosedWithoutPrices) {
  // An empty file, a price that is no number, too few prices and a negative price must close the
  // shop just as a missing file does.
  for (const char* prices : {"", "7,abc,35,70\r\n", "7,17\r\n", "-7,17,35,70\r\n"}) {
    SCOPED_TRACE(prices);
    Put("condom.pri", prices);
    fake.transport.sent.clear();
    const CommandArgs after = Shop("CONDOM", "", 100, 10);
    EXPECT_EQ(after.ArgMoney, Money::Dollars(100));
    EXPECT_EQ(after.ArgNumber, 10);
    EXPECT_TRUE(Sent("The condom shop is closed today."));
    EXPECT_FALSE(Sent("SHOP SCREEN"));
  }
  RemoveFile("condom.pri");
  fake.transport.sent.clear();
  const CommandArgs after = Shop("CONDOM", "", 100, 10);
  EXPECT_EQ(after.ArgMoney, Money::Dollars(100));
  EXPECT_TRUE(Sent("The condom shop is closed today."));
}

TEST_F(ShopsTest, NumbersStandWhereTheScreensLeaveRoom) {
  struct Field {
    int row;
    int column;
    std::string text;
  };
  struct Case {
    const char* word;
    const char* keys;
    int64_t cash;
    float number;
    int64_t paid;
    std::vector<Field> fields;
  };
  // Expected numbers follow from the arguments: the payoff of 12 turns cash 100 into 88 and the 5
  // already paid into 17. The blanks after the 10 thugs check that nothing else stands beside the
  // number.
  const Case cases[] = {
      {"CONDOM",
       "2m",
       17,
       10,
       0,
       {{13, 54, "$                  0"},
        {12, 54, " 35"},
        {6, 52, "$                  7"},
        {7, 52, "$                 17"},
        {8, 52, "$                 35"},
        {9, 52, "$                 70"}}},
      {"GETGUARD", "bm", 5000, 9, 0, {{12, 14, "$              4,000"}, {13, 21, " 10   "}}},
      {"PAYOFF",
       "p12\rm",
       100,
       3,
       5,
       {{2, 15, "$                 88"}, {3, 17, " 3"}, {11, 23, "$                 17"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Shop(c.word, c.keys, c.cash, c.number, c.paid);
    for (const Field& f : c.fields) {
      SCOPED_TRACE(f.row);
      // Rows and columns count from 1 as in the cursor sequences, while substr counts from 0.
      EXPECT_EQ(fake.door.screen.RowText(f.row).substr(f.column - 1, f.text.size()), f.text);
    }
  }
}

TEST_F(ShopsTest, HiringThugs) {
  // A thug costs 1,000 dollars and 10 is the limit: from 9 thugs and 5,000 dollars the first b
  // buys one, and the second changes nothing although 4,000 dollars are left.
  const PurchaseCase cases[] = {
      {"the tenth thug, then no more", "bbm", 5000, 9, 4000, 10},
      {"too little cash", "Bm", 999, 0, 999, 0},
      {"other keys redraw only", "x1M", 5000, 0, 5000, 0},
  };
  for (const PurchaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandArgs after = Shop("GETGUARD", c.keys, c.cash, c.number);
    EXPECT_EQ(after.ArgMoney, Money::Dollars(c.cash_after));
    EXPECT_EQ(after.ArgNumber, c.number_after);
  }
}

TEST_F(ShopsTest, UpgradePricesByLevel) {
  // The price is the level times a rate that climbs with the level: 40 * 5,000 = 200,000, but 41 *
  // 7,500 = 307,500, and 99 * 30,000 = 2,970,000.
  const std::pair<float, int64_t> cases[] = {{1, 5000},     {40, 200000}, {41, 307500},  {45, 337500},
                                             {51, 510000},  {61, 915000}, {71, 1420000}, {81, 2025000},
                                             {95, 2850000}, {99, 2970000}};
  for (const auto& [level, price] : cases) {
    SCOPED_TRACE(level);
    // The exact price must be enough, and buying a level also clears the 500 already paid off.
    const CommandArgs bought = Shop("UPGRADE", "y\r", price, level, 500);
    EXPECT_EQ(bought.ArgNumber, level + 1);
    EXPECT_EQ(bought.ArgMoney, Money{});
    EXPECT_EQ(bought.ArgMoney2, Money{});
    // One dollar short, the visit takes just Enter, with no y or n before it, and the 500 paid
    // stays.
    const CommandArgs short_of_cash = Shop("UPGRADE", "\r", price - 1, level, 500);
    EXPECT_EQ(short_of_cash.ArgNumber, level);
    EXPECT_EQ(short_of_cash.ArgMoney, Money::Dollars(price - 1));
    EXPECT_EQ(short_of_cash.ArgMoney2, Money::Dollars(500));
    EXPECT_NE(fake.door.screen.RowText(8).find("Not enough CASH for next level!"), std::string::npos);
  }
}

TEST_F(ShopsTest, UpgradeScreen) {
  Shop("UPGRADE", "y\r", 2970000, 99);
  // The row still shows the price and cash from before the purchase.
  const std::string row6 = fake.door.screen.RowText(6);
  EXPECT_EQ(row6.substr(23, 20), "$          2,970,000");
  // The cash stands unpadded at column 62 and ends well before the margin.
  EXPECT_EQ(row6.substr(61), "$2,970,000         ");
  EXPECT_EQ(fake.door.screen.RowText(2).substr(70, 3), " 99");
  EXPECT_EQ(fake.door.screen.At(2, 72).attr, 0x5F);
  EXPECT_NE(fake.door.screen.RowText(10).find("Your house has been INCREASED!"), std::string::npos);
}

TEST_F(ShopsTest, UpgradeAtTheTopOrDeclined) {
  const CommandArgs at_max = Shop("UPGRADE", "\r", 9000000, 100);
  EXPECT_EQ(at_max.ArgNumber, 100);
  EXPECT_EQ(at_max.ArgMoney, Money::Dollars(9000000));
  EXPECT_NE(fake.door.screen.RowText(10).find("You're at your MAX level!"), std::string::npos);

  // The keys x and 1 are passed over until n answers the question.
  const CommandArgs declined = Shop("UPGRADE", "x1n", 9000000, 3, 500);
  EXPECT_EQ(declined.ArgNumber, 3);
  EXPECT_EQ(declined.ArgMoney, Money::Dollars(9000000));
  EXPECT_EQ(declined.ArgMoney2, Money::Dollars(500));
}

TEST_F(ShopsTest, PayoffAmounts) {
  struct Case {
    const char* what;
    const char* keys;
    int64_t cash_after;
    int64_t paid_after;
  };
  // Starting from 100 in cash and 5 paid, 12.9 counts as 12 and gives 88 and 17. The tenth
  // character closes the entry without Enter, so the m after 0000000050 already leaves the shop.
  const Case cases[] = {
      {"a fraction is cut off", "p12.9\rm", 88, 17},
      {"the whole cash", "P100\rM", 0, 105},
      {"ten characters end the amount", "p0000000050m", 50, 55},
      {"more than the cash pays nothing", "p101\rm", 100, 5},
      {"zero", "p0\rm", 100, 5},
      {"negative", "p-5\rm", 100, 5},
      {"letters", "pabc\rm", 100, 5},
      {"nothing typed", "p\rm", 100, 5},
      {"other keys", "xm", 100, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandArgs after = Shop("PAYOFF", c.keys, 100, 3, 5);
    EXPECT_EQ(after.ArgMoney, Money::Dollars(c.cash_after));
    EXPECT_EQ(after.ArgMoney2, Money::Dollars(c.paid_after));
    EXPECT_EQ(after.ArgNumber, 3);
  }
}

TEST_F(ShopsTest, PayoffRedrawsAfterAnAmountOnly) {
  const std::string level_at = "\x1b[3;17f";
  // Zero and negative amounts leave the one drawing from entry, while an amount above the cash, as
  // in the next visit, causes a second.
  Shop("PAYOFF", "p0\rp-2\rm", 100, 3);
  EXPECT_EQ(SentCount(level_at), 1);
  fake.transport.sent.clear();
  Shop("PAYOFF", "p500\rm", 100, 3);
  EXPECT_EQ(SentCount(level_at), 2);
  // The refused amount is gone from the screen.
  EXPECT_EQ(fake.door.screen.RowText(16).substr(3, 26), std::string(26, ' '));
}

TEST_F(ShopsTest, ExpiredKeyPromptEndsTheVisit) {
  // With the hang-up after the last key turned off, the prompt has to run out on the fake clock,
  // at least 240 seconds in, and the visit still sends its closing text.
  fake.transport.carrier_lost_after_input = false;
  EXPECT_THROW(Shop("GETGUARD", "", 5000, 0), DoorExit);
  EXPECT_GE(fake.clock.Elapsed(), 240);
  EXPECT_TRUE(Sent("Thank you for using"));
}

}  // namespace
}  // namespace corvanta::testing
