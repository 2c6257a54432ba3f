/*
 * Pins a player's record as text: 24 lines in a fixed order, written by FormatPlayerRecord, read
 * by ParsePlayerRecord, and put on disk by the save and load functions. NewPlayer and BusyPlayer
 * supply the records, which the tests then spoil, cut short or write in another layout. Parsing is
 * lenient about line ends and about where a girl's values are broken, but values that make no
 * sense raise a GameFileError that names the file and line. Slots and the score are checked at the
 * end.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/records/game_files.h"
#include "core/records/player_record.h"
#include "core/records/value_line.h"
#include "unit/in_temp_dir.h"

namespace corvanta {
namespace {

using Strings = std::vector<std::string>;

// The exact file of a new player: every slot free, the starting values of the house.
const char* const kNewPlayerFile =
    "VELVET ROSE\r\n"
    "12-22-2026\r\n"
    "25\r\n"
    "3\r\n"
    "JOHN DOE\r\n"
    "Live, laugh, love\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "\"EMPTY\",0,\"N\",0,0\r\n"
    "10\r\n"
    "2000\r\n"
    "1\r\n"
    "0\r\n"
    "10\r\n"
    "0\r\n"
    "5\r\n"
    "N\r\n";

// Has to agree with kNewPlayerFile field by field, since the tests treat the two as the same
// player.
PlayerRecord NewPlayer() {
  return NewPlayerRecord("VELVET ROSE", "JOHN DOE", "Live, laugh, love", "12-22-2026", 25, 3, 5);
}

// A record with something in every field, girls included.
PlayerRecord BusyPlayer() {
  PlayerRecord r = NewPlayer();
  // The phrase is a bare line in the file, so its quotes and commas must come back as text and not
  // act as separators.
  r.Phrase = "\"Quoted\", with, commas";
  r.Girls[0] = {"Candy", 7, "Y", 35, Money{12345678}};
  r.Girls[9] = {"Amber Lee", 10, "N", 41, Money::Dollars(1500)};
  r.Condoms = 3;
  r.Cash = Money{-5000};
  r.Level = 4;
  r.Thugs = 120;
  // Slots 0 and 9 are taken above, which leaves 8 open. The parser compares this count with the
  // slots, so a record that disagreed could not be read back.
  r.OpenSlots = 8;
  r.PaidOff = Money::Dollars(900);
  r.CovertLeft = 0;
  r.RestartFlag = "Y";
  return r;
}

TEST(PlayerRecord, NewPlayerIsWrittenAsTheTwentyFourLines) {
  EXPECT_EQ(FormatPlayerRecord(NewPlayer()), kNewPlayerFile);
}

TEST(PlayerRecord, ReadsBackWhatItWrites) {
  for (const PlayerRecord& r : {NewPlayer(), BusyPlayer()}) {
    SCOPED_TRACE(r.Phrase);
    EXPECT_EQ(ParsePlayerRecord("7.REC", FormatPlayerRecord(r)), r);
  }
}

TEST(PlayerRecord, ReadsRecordsWithOtherLineEndsAndSpreadValues) {
  // Candy's five values are spread over three lines, and the last line has no line end.
  std::string text =
      "VELVET ROSE\n12-22-2026\n25\n3\nJOHN DOE\nLive, laugh, love\n"
      "\"Candy\",7,\n\"Y\",\n35,1234.5678\n"
      "\"EMPTY\",0,\"N\",0,0\n\"EMPTY\",0,\"N\",0,0\n\"EMPTY\",0,\"N\",0,0\n"
      "\"EMPTY\",0,\"N\",0,0\n\"EMPTY\",0,\"N\",0,0\n\"EMPTY\",0,\"N\",0,0\n"
      "\"EMPTY\",0,\"N\",0,0\n\"EMPTY\",0,\"N\",0,0\n\"EMPTY\",0,\"N\",0,0\n"
      "10\n2000\n1\n0\n9\n0\n5\nN";
  PlayerRecord expected = NewPlayer();
  expected.Girls[0] = {"Candy", 7, "Y", 35, Money{12345678}};
  // One of the ten slots is taken, so the count in the text is 9 as well.
  expected.OpenSlots = 9;
  EXPECT_EQ(ParsePlayerRecord("7.REC", text), expected);
}

TEST(PlayerRecord, EveryPrefixOfARecordParsesOrFailsCleanly) {
  std::string text = FormatPlayerRecord(BusyPlayer());
  // Runs from the empty text to the full one, so that a cut at any byte is tried.
  for (size_t length = 0; length <= text.size(); ++length) {
    SCOPED_TRACE(length);
    // Only a prefix that still holds all 24 lines ("Y", with or without its line end) is whole.
    bool whole = length >= text.size() - 2;
    // A parse that returns must have had a whole record, and one that throws must not: either
    // outcome is checked against the same flag.
    try {
      ParsePlayerRecord("7.REC", text.substr(0, length));
      EXPECT_TRUE(whole);
    } catch (const GameFileError& e) {
      EXPECT_FALSE(whole) << e.what();
      // With position 0, rfind can only match at the very start, so this tests for a prefix.
      EXPECT_EQ(std::string(e.what()).rfind("7.REC line ", 0), 0u) << e.what();
    }
  }
}

TEST(PlayerRecord, GarbageInAValueLineIsAnErrorNamingTheLine) {
  std::string text = kNewPlayerFile;
  text.replace(text.find("2000"), 4, "lots");
  try {
    ParsePlayerRecord("7.REC", text);
    FAIL() << "no error";
  } catch (const GameFileError& e) {
    EXPECT_STREQ(e.what(), "7.REC line 18: \"lots\" where an amount belongs");
  }
}

TEST(PlayerRecord, ValuesTheGameNeverMakesAreADamagedRecordNamingTheLine) {
  struct Case {
    const char* what;
    void (*spoil)(PlayerRecord&);
    const char* error;
  } cases[] = {
      {"negative open slots", [](PlayerRecord& r) { r.OpenSlots = -1; }, "7.REC line 21: OpenSlots -1"},
      {"open slots and empty slots apart", [](PlayerRecord& r) { r.OpenSlots = 9; },
       "7.REC line 21: OpenSlots 9 but 10"},
      {"negative condoms", [](PlayerRecord& r) { r.Condoms = -3; }, "7.REC line 17: Condoms -3"},
      {"a level in parts", [](PlayerRecord& r) { r.Level = 1.5; }, "7.REC line 19: Level 1.5"},
      {"negative covert actions", [](PlayerRecord& r) { r.CovertLeft = -1; }, "7.REC line 23: CovertLeft -1"},
      {"negative earnings", [](PlayerRecord& r) { r.Girls[2].GirlEarned = Money::Dollars(-1); },
       "7.REC line 9: GirlEarned -1"},
      {"a megabyte of alias", [](PlayerRecord& r) { r.Alias = std::string(1 << 20, 'A'); },
       "7.REC line 1: the alias is 1048576"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRecord r = NewPlayer();
    c.spoil(r);
    try {
      // The formatter writes the spoiled value without objecting; the parser is the one that
      // refuses it.
      ParsePlayerRecord("7.REC", FormatPlayerRecord(r));
      ADD_FAILURE() << "read as a good record";
    } catch (const GameFileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
    }
  }
}

class PlayerRecordFile : public testing::InTempDir {};

TEST_F(PlayerRecordFile, SavesUnderItsLockAndLoadsWhateverTheCase) {
  SavePlayerRecord(7, BusyPlayer());
  // The lock file stays behind after the save. Its name is in small letters even beside 7.REC, so
  // both spellings of the record share one lock.
  EXPECT_EQ(Names(), (Strings{"7.REC", "7.rec.lck"}));
  EXPECT_EQ(LoadPlayerRecord(7), BusyPlayer());
  std::filesystem::rename("7.REC", "7.rec");
  // With the record now called 7.rec, a save must write to that file and not start a second one
  // under the name 7.REC.
  SavePlayerRecord(7, NewPlayer());
  EXPECT_EQ(Names(), (Strings{"7.rec", "7.rec.lck"}));
  EXPECT_EQ(Get("7.rec"), kNewPlayerFile);
}

TEST_F(PlayerRecordFile, MissingOrDamagedRecordIsAnErrorAndIsNotRewritten) {
  EXPECT_THROW(LoadPlayerRecord(3), GameFileError);
  Put("3.REC", "VELVET ROSE\r\n12-22-2026\r\n");
  EXPECT_THROW(LoadPlayerRecord(3), GameFileError);
  EXPECT_EQ(Get("3.REC"), "VELVET ROSE\r\n12-22-2026\r\n");
}

TEST(PlayerRecord, FileNamesFollowTheRecordNumber) {
  EXPECT_EQ(RecordFileName(7), "7.REC");
  EXPECT_EQ(MessageFileName(12), "12.MSG");
}

TEST(GirlSlot, EmptyWhateverTheCase) {
  // A slot is free by its name alone, and a fresh one already carries that name.
  GirlSlot girl;
  EXPECT_TRUE(girl.IsEmpty());
  girl.GirlName = "empty";
  EXPECT_TRUE(girl.IsEmpty());
  girl.GirlName = "Candy";
  EXPECT_FALSE(girl.IsEmpty());
}

TEST(Score, IsCashPlusLevelsAndThugs) {
  // Cash of 2,000 plus 5,000 for level 1, with no thugs.
  EXPECT_EQ(Score(NewPlayer()), Money::Dollars(7000));
  EXPECT_EQ(ScoreForTopTen(NewPlayer()), 7000);
  PlayerRecord r = NewPlayer();
  r.Cash = Money{1005000};  // 100.50
  r.Level = 3;
  r.Thugs = 12;
  // 100.50 in cash, 3 levels at 5,000 and 12 thugs at 1,000 make 27,100.50 dollars.
  EXPECT_EQ(Score(r), Money{271005000});
  EXPECT_EQ(ScoreForTopTen(r), 27100);  // a half goes to the even neighbour
  // Now the sum is 27,101.50, and the even neighbour lies above: 27,102.
  r.Cash = Money{1015000};
  EXPECT_EQ(ScoreForTopTen(r), 27102);
  r.Cash = Money::Dollars(5000000000);
  // The top-ten score is held at the 32-bit limits, while the cash itself may go far beyond them.
  EXPECT_EQ(ScoreForTopTen(r), INT32_MAX);
  r.Cash = Money::Dollars(-5000000000);
  EXPECT_EQ(ScoreForTopTen(r), INT32_MIN);
}

}  // namespace
}  // namespace corvanta
