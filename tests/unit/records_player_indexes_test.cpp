// The look-up tables beside the index files: they follow the files whoever changes them, and
// a stale or damaged table is rebuilt, never believed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/records/game_files.h"
#include "core/records/player_indexes.h"
#include "door/system/file_layer.h"
#include "unit/in_temp_dir.h"
#include "unit/reset_game_fixture.h"

namespace corvanta {
namespace {

class PlayerIndexes : public testing::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    testing::PutResetIndexFiles();
    for (const char* name : {"JOHN DOE", "MARY ROE", "ANN LEE"}) {
      const std::string alias = std::string("HOUSE OF ") + name;
      CreatePlayer(NewPlayerRecord(alias, name, "NOTHING", "12-22-2026", 25, 3, 5), "12-22-2026");
    }
  }
  // Every look-up of the three players as the files hold them.
  void ExpectTheThreePlayers() {
    EXPECT_EQ(FindPlayerByRealName("JOHN DOE"), 1);
    EXPECT_EQ(FindPlayerByRealName("ANN LEE"), 3);
    EXPECT_EQ(FindPlayerByRealName("JOHN"), std::nullopt);
    EXPECT_EQ(FindPlayerByRealName("BULLSHIT"), std::nullopt);
    EXPECT_TRUE(AliasInUse(" house of mary roe "));
    EXPECT_TRUE(AliasInUse("BULLSHIT"));
    EXPECT_FALSE(AliasInUse("HOUSE OF"));
  }
};

// The inode of a file: a table rebuilt is renamed into place, one caught up is written in place.
ino_t InodeOf(const char* name) {
  struct stat info {};
  return ::stat(name, &info) == 0 ? info.st_ino : 0;
}

TEST_F(PlayerIndexes, TheTablesFollowLinesAppendedByAnyHand) {
  ExpectTheThreePlayers();
  const ino_t players_table = InodeOf("players.idx");
  const ino_t aliases_table = InodeOf("palias.idx");
  // A line appended by another program, and a second line for a name: the first one wins.
  AppendToFile("players.rec", "\"SAM WU\",4\r\n\"JOHN DOE\",9\r\n");
  AppendToFile("palias.rec", "House Of Sam Wu\r\n");
  EXPECT_EQ(FindPlayerByRealName("SAM WU"), 4);
  EXPECT_TRUE(AliasInUse("HOUSE OF SAM WU"));
  ExpectTheThreePlayers();
  // Only the new lines were read and added.
  EXPECT_EQ(InodeOf("players.idx"), players_table);
  EXPECT_EQ(InodeOf("palias.idx"), aliases_table);
}

TEST_F(PlayerIndexes, AReplacedOrEditedFileRebuildsItsTable) {
  ExpectTheThreePlayers();
  // The month reset writes the files afresh.
  WriteFileAtomic("players.rec", "\"BULLSHIT\",0\r\n");
  WriteFileAtomic("palias.rec", "BULLSHIT\r\n");
  EXPECT_EQ(FindPlayerByRealName("JOHN DOE"), std::nullopt);
  EXPECT_FALSE(AliasInUse("HOUSE OF JOHN DOE"));
  // Changed in place at the same size, as an editor might.
  WriteFileAtomic("players.rec", "\"BULLSHIT\",0\r\n\"JOHN DOE\",1\r\n");
  EXPECT_EQ(FindPlayerByRealName("JOHN DOE"), 1);
  std::fstream("players.rec", std::ios::in | std::ios::out | std::ios::binary).seekp(15) << "JANE";
  EXPECT_EQ(FindPlayerByRealName("JANE DOE"), 1);
  EXPECT_EQ(FindPlayerByRealName("JOHN DOE"), std::nullopt);
}

TEST_F(PlayerIndexes, ADamagedTableIsRebuilt) {
  ExpectTheThreePlayers();
  const std::string table = Get("players.idx");
  ASSERT_GT(table.size(), 1024u);
  std::string slots_garbled = table;
  for (size_t i = 100; i < slots_garbled.size(); i += 7) slots_garbled[i] = static_cast<char>(i);
  const struct {
    const char* what;
    std::string bytes;
  } damages[] = {
      {"NUL bytes", std::string(table.size(), '\0')},
      {"cut short", table.substr(0, table.size() / 2)},
      {"garbled slots", slots_garbled},
      {"header only", table.substr(0, 96)},
      {"empty", ""},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    Put("players.idx", damage.bytes);
    Put("palias.idx", damage.bytes);
    ExpectTheThreePlayers();
  }
}

TEST_F(PlayerIndexes, ATableGrowsAsPlayersJoin) {
  // Far past what the first table holds, in batches as several creations between look-ups.
  for (int batch = 0; batch < 10; ++batch) {
    std::string lines;
    for (int i = 0; i < 150; ++i) lines += "\"CALLER " + std::to_string(batch * 150 + i) + "\",7\r\n";
    AppendToFile("players.rec", lines);
    EXPECT_EQ(FindPlayerByRealName("CALLER " + std::to_string(batch * 150)), 7);
  }
  for (int n = 0; n < 1500; n += 37) EXPECT_EQ(FindPlayerByRealName("CALLER " + std::to_string(n)), 7) << n;
  EXPECT_EQ(FindPlayerByRealName("CALLER 1500"), std::nullopt);
  ExpectTheThreePlayers();
}

TEST_F(PlayerIndexes, LinesOnlyTheFilesReaderCanJudgeLeaveTheLookUpToIt) {
  // A name written without quotes is still found, by the full reader.
  AppendToFile("players.rec", "SAM WU,4\r\n");
  EXPECT_EQ(FindPlayerByRealName("SAM WU"), 4);
  ExpectTheThreePlayers();
}

}  // namespace
}  // namespace corvanta
