/*
 * Creates players in a scratch directory of freshly reset index files, then checks both what the
 * look-ups answer and the exact bytes left on disk. CreatePlayer ties the files together: it takes
 * the number after the one in recnum.rec, adds a line to players.rec, palias.rec and message.fil,
 * and writes the numbered record and message file. An alias in use gives an empty result, while a
 * damaged or missing index file throws GameFileError.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "core/records/game_files.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"
#include "unit/in_temp_dir.h"
#include "unit/reset_game_fixture.h"

namespace corvanta {
namespace {

using Strings = std::vector<std::string>;

// The index files as the sysop utility's reset leaves them.
class GameFiles : public testing::InTempDir {
 protected:
  // The base class must enter the scratch directory first, because the index files go by relative
  // names.
  void SetUp() override {
    InTempDir::SetUp();
    testing::PutResetIndexFiles();
  }
};

PlayerRecord Player(const std::string& alias, const std::string& real_name) {
  return NewPlayerRecord(alias, real_name, "NOTHING", "12-22-2026", 25, 3, 5);
}

// The placeholder holds number 0, so the first real player gets 0 + 1 = 1. NextRecordNumber only
// looks: CreatePlayer still gets 1 after it. message.fil has no placeholder line, unlike
// players.rec and palias.rec.
TEST_F(GameFiles, FirstPlayerAfterAResetGetsNumberOneAndEveryIndexLine) {
  PlayerRecord record = Player("VELVET ROSE", "JOHN DOE");
  EXPECT_EQ(NextRecordNumber(), 1);
  EXPECT_EQ(CreatePlayer(record, "12-22-2026"), 1);
  EXPECT_EQ(Get("recnum.rec"), "1\r\n");
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n\"JOHN DOE\",1\r\n");
  EXPECT_EQ(Get("palias.rec"), "BULLSHIT\r\nVELVET ROSE\r\n");
  EXPECT_EQ(Get("message.fil"), "\"VELVET ROSE\",1\r\n");
  EXPECT_EQ(Get("1.MSG"), "Message file opened on 12-22-2026\r\n");
  EXPECT_EQ(Get("1.REC"), FormatPlayerRecord(record));
  EXPECT_EQ(FindPlayerByRealName("JOHN DOE"), 1);
  EXPECT_TRUE(AliasInUse("VELVET ROSE"));
}

TEST_F(GameFiles, TheNewPlayerRecordHoldsTheStartingValues) {
  PlayerRecord r = NewPlayerRecord("VELVET ROSE", "JOHN DOE", "Hi", "12-22-2026", 25, 3, 5);
  EXPECT_EQ(r.Alias, "VELVET ROSE");
  EXPECT_EQ(r.RealName, "JOHN DOE");
  EXPECT_EQ(r.Phrase, "Hi");
  EXPECT_EQ(r.LastPlayed, "12-22-2026");
  EXPECT_EQ(r.DaysLeft, 25);
  EXPECT_EQ(r.VisitsPerDay, 3);
  EXPECT_EQ(r.CovertLeft, 5);
  EXPECT_EQ(r.Cash, Money::Dollars(2000));
  EXPECT_EQ(r.Condoms, 10);
  EXPECT_EQ(r.Level, 1);
  EXPECT_EQ(r.OpenSlots, 10);
  EXPECT_EQ(r.RestartFlag, "N");
  for (const GirlSlot& girl : r.Girls) EXPECT_EQ(girl, GirlSlot{});
}

// Case and surrounding blanks don't count when aliases are compared, but the whole alias must
// match, so BULL stays free.
TEST_F(GameFiles, ThePlaceholderAliasIsAlwaysInUse) {
  EXPECT_TRUE(AliasInUse("BULLSHIT"));
  EXPECT_TRUE(AliasInUse("  bullshit "));
  EXPECT_FALSE(AliasInUse("BULL"));
  EXPECT_EQ(CreatePlayer(Player("BULLSHIT", "JOHN DOE"), "12-22-2026"), std::nullopt);
}

// Only aliases have to be unique. JOHN DOE is stored under 1 and again under 3, and the look-up by
// name gives 1.
TEST_F(GameFiles, TwoCreationsGetOneAndTwoAndTheFirstNameMatchWins) {
  EXPECT_EQ(CreatePlayer(Player("VELVET ROSE", "JOHN DOE"), "12-22-2026"), 1);
  EXPECT_EQ(CreatePlayer(Player("AMBER", "MARY ROE"), "12-22-2026"), 2);
  EXPECT_EQ(CreatePlayer(Player("CANDY", "JOHN DOE"), "12-22-2026"), 3);
  EXPECT_EQ(FindPlayerByRealName("MARY ROE"), 2);
  EXPECT_EQ(FindPlayerByRealName("JOHN DOE"), 1);
  EXPECT_EQ(FindPlayerByRealName("JOHN"), std::nullopt);
  EXPECT_EQ(FindPlayerByRealName("BULLSHIT"), std::nullopt);  // the placeholder is no player
  EXPECT_EQ(Get("message.fil"), "\"VELVET ROSE\",1\r\n\"AMBER\",2\r\n\"CANDY\",3\r\n");
}

TEST_F(GameFiles, ARecordLeftFromLastMonthTakesNoLivePlayersAlias) {
  ASSERT_EQ(CreatePlayer(Player("JACK", "JOHN DOE"), "12-22-2026"), 1);
  // Last month's player 2 of the same alias, written back by a visit that outlived the reset.
  SavePlayerRecord(2, Player("JACK", "OLD JACK"));
  // recnum.rec still says 1, so ROSIE gets 2 and overwrites the stale 2.REC. The alias in that old
  // record must not release JACK, which belongs to player 1.
  EXPECT_EQ(CreatePlayer(Player("ROSIE", "VELVET ROSE"), "12-22-2026"), 2);
  EXPECT_TRUE(AliasInUse("JACK"));
  EXPECT_EQ(CreatePlayer(Player("JACK", "MARY ROE"), "12-22-2026"), std::nullopt);
  EXPECT_EQ(Get("palias.rec"), "BULLSHIT\r\nJACK\r\nROSIE\r\n");
  EXPECT_EQ(LoadPlayerRecord(2).Alias, "ROSIE");
}

TEST_F(GameFiles, AnAliasTakenMeanwhileIsRefusedUnderTheLockAndNothingIsWritten) {
  // Another node appended the alias after this caller's own check.
  Put("palias.rec", "BULLSHIT\r\nVELVET ROSE\r\n");
  // The refusal has to come before a number is taken: recnum.rec stays at 0, so the next creation
  // leaves no gap.
  EXPECT_EQ(CreatePlayer(Player("VELVET ROSE", "JOHN DOE"), "12-22-2026"), std::nullopt);
  EXPECT_EQ(Get("recnum.rec"), "0\r\n");
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n");
  EXPECT_EQ(Get("1.REC"), "<missing>");
  EXPECT_EQ(Get("message.fil"), "<missing>");
}

TEST_F(GameFiles, NodesCreatingAtOnceEachGetANumberOfTheirOwn) {
  constexpr int kNodes = 6, kEach = 5;
  std::vector<pid_t> nodes;
  for (int node = 0; node < kNodes; ++node) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A failed check inside a child would not reach the parent's test result, so the exit status
      // carries it.
      int status = 0;
      for (int i = 0; i < kEach; ++i) {
        // Node and round give one letter each, so node 2 in round 3 creates CD and no two aliases
        // clash.
        std::string alias(1, static_cast<char>('A' + node));
        alias += std::string(1, static_cast<char>('A' + i));
        if (!CreatePlayer(Player(alias, "CALLER " + alias), "12-22-2026")) status = 1;
      }
      ::_exit(status);
    }
    nodes.push_back(pid);
  }
  for (pid_t pid : nodes) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(Get("recnum.rec"), "30\r\n");
  ValueReader players = ValueReader::FromFile("players.rec");
  std::set<int> numbers;
  while (!players.AtEnd()) {
    std::string name = players.Text();
    int number = static_cast<int>(players.Number());
    if (number == 0) continue;
    numbers.insert(number);
    // Two nodes given the same number would share one record file, and one of the names would not
    // match here.
    EXPECT_EQ(LoadPlayerRecord(number).RealName, name);
  }
  EXPECT_EQ(numbers.size(), static_cast<size_t>(kNodes * kEach));
  EXPECT_EQ(*numbers.rbegin(), kNodes * kEach);
}

// A bare quote inside a name could end the quoted field early, so the entry after it is looked up
// too.
TEST_F(GameFiles, ANameWithAQuoteIsStoredSafelyAndStillFound) {
  EXPECT_EQ(CreatePlayer(Player("JJ", "JOHN \"JJ\" DOE"), "12-22-2026"), 1);
  EXPECT_EQ(CreatePlayer(Player("MARY", "MARY ROE"), "12-22-2026"), 2);
  EXPECT_EQ(FindPlayerByRealName("JOHN \"JJ\" DOE"), 1);
  EXPECT_EQ(FindPlayerByRealName("MARY ROE"), 2);
}

// The game's own layout is scanned as bytes, any other is read by the value reader: both give
// the first entry whose name is exactly the caller's, and a damaged number is an error.
TEST_F(GameFiles, PlayersAreFoundTheSameInEveryLayout) {
  struct Case {
    const char* name;
    std::string players;
    std::optional<int> mary, john;
  } cases[] = {
      {"as written", "\"BULLSHIT\",0\r\n\"MARY ROE\",2\r\n\"JOHN DOE\",7\r\n\"MARY ROE\",9\r\n", 2, 7},
      {"LF only", "\"BULLSHIT\",0\n\"MARY ROE\",02\n\"JOHN DOE\",7", 2, 7},
      {"pairs across lines", "\"BULLSHIT\",0\r\n\"MARY ROE\"\r\n2\r\n\"JOHN DOE\", 7\r\n", 2, 7},
      {"blanks and a blank line", "\"BULLSHIT\",0\r\n  \"MARY ROE\",2\r\n\r\n\"JOHN DOE\",7.0\r\n", 2, 7},
      {"a placeholder named like the caller", "\"JOHN DOE\",0\r\n\"JOHN DOE\",4\r\n", std::nullopt, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("players.rec", c.players);
    EXPECT_EQ(FindPlayerByRealName("MARY ROE"), c.mary);
    EXPECT_EQ(FindPlayerByRealName("JOHN DOE"), c.john);
    EXPECT_EQ(FindPlayerByRealName("MARY"), std::nullopt);
  }
  // The first number is too large for an int. The second is the largest 32-bit int and is refused
  // as well, not returned as a player.
  for (const char* damaged : {"\"JOHN DOE\",99999999999999\r\n", "\"JOHN DOE\",2147483647\r\n"}) {
    Put("players.rec", damaged);
    EXPECT_THROW(FindPlayerByRealName("JOHN DOE"), GameFileError) << damaged;
  }
}

TEST_F(GameFiles, DamagedOrMissingIndexFilesAreErrors) {
  Put("recnum.rec", "two\r\n");
  EXPECT_THROW(NextRecordNumber(), GameFileError);
  Put("recnum.rec", "-1\r\n");
  EXPECT_THROW(NextRecordNumber(), GameFileError);
  // The bad number stops the creation before players.rec gets its line.
  EXPECT_THROW(CreatePlayer(Player("VELVET ROSE", "JOHN DOE"), "12-22-2026"), GameFileError);
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n");
  RemoveFile("palias.rec");
  EXPECT_THROW(AliasInUse("VELVET ROSE"), GameFileError);
  // The last entry has a name but no number, which is an error and not a player who isn't found.
  Put("players.rec", "\"BULLSHIT\",0\r\n\"JOHN DOE\"");
  EXPECT_THROW(FindPlayerByRealName("JOHN DOE"), GameFileError);
}

TEST_F(GameFiles, OpeningAMessageFileEmptiesIt) {
  Put("4.msg", "old messages\r\n");
  // The existing 4.msg is rewritten under its lower-case name, though a new player's file is
  // created as 1.MSG.
  OpenMessageFile(4, "01-02-2027");
  EXPECT_EQ(Get("4.msg"), "Message file opened on 01-02-2027\r\n");
}

}  // namespace
}  // namespace corvanta
