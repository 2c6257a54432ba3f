// The dispatcher, the text checks and the daily and monthly maintenance.
#include <gtest/gtest.h>

#include "core/records/old_player_files.h"
#include "services/month_reset.h"
#include "services/top_ten.h"
#include "unit/services_fixture.h"

namespace corvanta::testing {
namespace {

// Sends command words through DoCommand and checks both the argument block that comes back and the
// files left in the directory. The text checks answer in ArgWord, while MAINT and MONTH work by
// writing files, with scripted draws and a fake clock fixing prices, payoff and dates. The month
// tests start from a directory of played files and also call FinishMonthReset directly, as after a
// reset that was cut short.
struct CheckCase {
  const char* word;
  const char* text;
  const char* verdict;
};

TEST(ServicesChecks, VerdictsOfCheckNameAndGuess) {
  // An empty verdict accepts the text. A name here passes with capitals and spaces but needs a
  // letter; a guess passes with digits alone, so 0042 is good and -5 or 1.5 is not.
  const CheckCase cases[] = {
      {"CHECKNAME", "JOHN SMITH", ""},
      {"CHECKNAME", "JOHN2", "BAD"},
      {"CHECKNAME", "O'BRIEN", "BAD"},
      {"CHECKNAME", "A-B", "BAD"},
      {"CHECKNAME", "   ", "BAD"},
      {"CHECKNAME", "", "BAD"},
      {"CHECKNAME", " VELVET ", ""},
      {"CHECKNAME", "velvet", "BAD"},
      {"GUESS", "0042", ""},
      {"GUESS", "12 3", "BAD"},
      {"GUESS", "-5", "BAD"},
      {"GUESS", "1.5", "BAD"},
      {"GUESS", "", "BAD"},
      {"GUESS", "7", ""},
  };
  FakeDoor fake;
  ScriptedRandom rng;
  Visit visit(fake.door, rng);
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " [" + c.text + "]");
    CommandArgs args{.ArgWord = c.word, .ArgText = c.text};
    DoCommand(visit, args);
    EXPECT_EQ(args.ArgWord, c.verdict);
    EXPECT_EQ(args.ArgText, c.text);
  }
}

TEST_F(ServicesTest, UnknownWordTouchesNothingButReseeds) {
  fake.clock.Advance(3723);  // 13:02:03
  const CommandArgs before{.ArgWord = "maint",
                           .ArgText = "text",
                           .ArgAlias = "ALIAS",
                           .ArgMoney = Money::Dollars(5),
                           .ArgMoney2 = Money::Dollars(6),
                           .ArgNumber = 7};
  // Words are matched exactly: lower case, or a space on either side, makes MAINT an unknown word.
  for (const char* word : {"maint", " MAINT", "MAINT ", "NOSUCH", ""}) {
    SCOPED_TRACE(word);
    CommandArgs args = before;
    args.ArgWord = word;
    DoCommand(visit, args);
    EXPECT_EQ(args.ArgWord, word);
    EXPECT_EQ(args.ArgText, before.ArgText);
    EXPECT_EQ(args.ArgAlias, before.ArgAlias);
    EXPECT_EQ(args.ArgMoney, before.ArgMoney);
    EXPECT_EQ(args.ArgMoney2, before.ArgMoney2);
    EXPECT_EQ(args.ArgNumber, before.ArgNumber);
  }
  EXPECT_TRUE(Names().empty());
  // One seed per command, the seconds since midnight: five words at 13:02:03 give 46923 five
  // times.
  EXPECT_EQ(rng.seeds, (std::vector<uint32_t>(5, 13 * 3600 + 2 * 60 + 3)));
  EXPECT_EQ(fake.transport.sent, "");
}

TEST_F(ServicesTest, MaintWritesCalendarVisitsAndPrices) {
  rng.draws = {0.3};  // INT(0.3 * 7) + 5 = 7
  Put("today.dat", "JOHN DOE\r\nVELVET ROSE\r\n");
  Run({.ArgWord = "MAINT", .ArgNumber = 11});
  EXPECT_EQ(Get("maint.dat"), "\"12-22-2026\"\r\n11\r\n");
  EXPECT_EQ(Get("today.dat"), "JOHN DOE\r\n");
  // The first price comes from the draw; the others are 2.5, 5 and 10 times it, cut to whole
  // numbers: 7 gives 17.5, so 17, then 35 and 70.
  EXPECT_EQ(Get("condom.pri"), "7,17,35,70\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"condom.pri", "maint.dat", "today.dat"}));
}

TEST_F(ServicesTest, MaintPriceRangeEnds) {
  rng.draws = {0.0};
  Run({.ArgWord = "MAINT", .ArgNumber = 1});
  EXPECT_EQ(Get("condom.pri"), "5,12,25,50\r\n");
  // Just under 1, the top of the range: INT(0.99999994 * 7) is 6, so the first price ends at 11,
  // and 27.5 becomes 27.
  rng.draws = {0.99999994};
  Run({.ArgWord = "MAINT", .ArgNumber = 1});
  EXPECT_EQ(Get("condom.pri"), "11,27,55,110\r\n");
}

class MonthTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // A month of play: players, their messages, the indexes and files that stay.
    for (const char* name : {"1.rec", "7.REC", "3.msg", "12.MSG", "message.fil", "recnum.rec", "players.rec",
                             "palias.rec", "message.ply", "corvant.hsc", "sysop.cfg", "wnames.dat",
                             "corv0004.dat", "rec.txt", "notes.recx", "1.rec.lck", "12.msg.lck"}) {
      // Names come in both cases, and some only resemble player files, such as rec.txt and
      // notes.recx. A file that still reads old afterwards was left alone.
      Put(name, "old\r\n");
    }
    rng.draws = {0.5};  // INT(0.5 * 400) + 800 = 1000
  }
};

TEST_F(MonthTest, ResetRecordsTheWinnerAndWipesThePlayers) {
  Put("corvant.bul", "CORVANT.BLT\r\n 52000 ,Velvet Rose\r\n 9000 ,John Doe\r\n");
  Run({.ArgWord = "MONTH", .ArgNumber = 1});
  EXPECT_EQ(Get("maint.dat"), "\"12-22-2026\"\r\n1\r\n");
  // The first entry under the path line is the winner; name and amount change places and the name
  // gains quotes.
  EXPECT_EQ(Get("corvant.mon"), "\"Velvet Rose\",52000\r\n");
  EXPECT_EQ(Get("today.dat"), "JOHN DOE\r\n");
  EXPECT_EQ(Get("recnum.rec"), "0\r\n");
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n");
  EXPECT_EQ(Get("palias.rec"), "BULLSHIT\r\n");
  EXPECT_EQ(Get("payoff.dat"), "1000\r\n");
  // The players' own files are only left behind, for the clearing the next visit starts.
  EXPECT_EQ(Get("players.gen"), "1\r\n1\r\n");
  EXPECT_EQ(Get("7.REC"), "old\r\n");
  ClearOldPlayerFiles();
  // The clearing turns the second number from 1 to 0 and leaves the first as it was.
  EXPECT_EQ(Get("players.gen"), "1\r\n0\r\n");
  // Lock side files stay (a visit of the old month may be waiting on one).
  std::vector<std::string> names;
  for (const std::string& name : Names()) {
    if (!name.ends_with(".lck")) names.push_back(name);
  }
  // 1.rec, 7.REC, 3.msg and 12.MSG are gone, whatever their case. The index files end in .rec too,
  // but are not named by a number, and stay.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "corv0004.dat", "corvant.bul", "corvant.hsc", "corvant.mon", "maint.dat",
                       "message.fil", "message.ply", "notes.recx", "palias.rec", "payoff.dat", "players.gen",
                       "players.rec", "rec.txt", "recnum.rec", "sysop.cfg", "today.dat", "wnames.dat"}));
  EXPECT_EQ(Get("message.ply"), "old\r\n");
  EXPECT_EQ(Get("message.fil"), "");
  EXPECT_EQ(Get("corvant.bul"), EmptyTopTenList());
}

TEST_F(MonthTest, WinnerWithoutAList) {
  struct Case {
    const char* name;
    const char* list;  // nullptr: no file
  };
  for (const Case& c : {Case{"missing", nullptr}, Case{"empty", ""}, Case{"path only", "CORVANT.BLT"},
                        Case{"damaged", "\"x\r\n"}}) {
    SCOPED_TRACE(c.name);
    // A reset leaves an empty list behind, so without this the missing case would hold only as the
    // first in the table.
    RemoveFile("corvant.bul");
    if (c.list) Put("corvant.bul", c.list);
    Run({.ArgWord = "MONTH", .ArgNumber = 2});
    EXPECT_EQ(Get("corvant.mon"), "\"Nobody\",0\r\n");
    EXPECT_EQ(ReadFile("corvant.bul").value_or("<missing>"), EmptyTopTenList());
  }
}

TEST_F(MonthTest, AResetCutShortIsFinishedAndKeepsTheWinnerItRecorded) {
  // Cut short after the list was deleted: the winner is in corvant.mon already.
  Put("corvant.mon", "\"Velvet Rose\",52000\r\n");
  // There is no corvant.bul here, for which MONTH would record Nobody; finishing a reset keeps the
  // winner already in corvant.mon.
  FinishMonthReset(visit, 1);
  EXPECT_EQ(Get("corvant.mon"), "\"Velvet Rose\",52000\r\n");
  EXPECT_EQ(Get("maint.dat"), "\"12-22-2026\"\r\n1\r\n");
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n");
  EXPECT_EQ(Get("players.gen"), "1\r\n1\r\n");

  // Cut short before: the list is still there and names the same winner again.
  Put("CORVANT.BUL", "CORVANT.BLT\r\n 61000 ,Iron Jack\r\n");
  rng.draws = {0.5};
  // A list with an entry wins over corvant.mon: Velvet Rose's 52000 gives way to Iron Jack's
  // 61000.
  FinishMonthReset(visit, 1);
  EXPECT_EQ(Get("corvant.mon"), "\"Iron Jack\",61000\r\n");
  EXPECT_EQ(Get("CORVANT.BUL"), EmptyTopTenList());
}

}  // namespace
}  // namespace corvanta::testing
