// The player store: every change made to the record as it is on disk, under its lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/records/game_files.h"
#include "core/records/player_generation.h"
#include "core/records/player_store.h"
#include "core/records/value_line.h"
#include "in_temp_dir.h"

namespace corvanta {
namespace {

// Hands an identity and a callback to ChangeStoredRecord or ChangeStoredPair, then checks the
// outcome against what is left on disk. ROSIE is saved as number 1 and IRON JACK as number 2
// before a test starts. The tests then alter the files behind the identity's back, by a save, a
// wipe or a damaged text, and expect a change made whole or not at all.
class PlayerStoreTest : public testing::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    SavePlayerRecord(1, rosie);
    SavePlayerRecord(2, jack);
  }
  // Members are initialised in the order they are declared, so the records must stay above the
  // identities made from them.
  PlayerRecord rosie = NewPlayerRecord("ROSIE", "VELVET ROSE", "Thorns", "12-22-2026", 25, 5, 4);
  PlayerRecord jack = NewPlayerRecord("IRON JACK", "JOHN DOE", "Come on", "12-22-2026", 25, 5, 4);
  PlayerIdentity rosie_id = PlayerIdentity::Of(1, rosie);
  PlayerIdentity jack_id = PlayerIdentity::Of(2, jack);
};

TEST_F(PlayerStoreTest, AChangeIsMadeToTheRecordAsItIsOnDiskNow) {
  PlayerRecord elsewhere = rosie;
  elsewhere.Cash = Money::Dollars(100);  // another node took most of the cash meanwhile
  SavePlayerRecord(1, elsewhere);
  // The callback works on the record read from 1.REC, not on rosie: cash stays at the 100 dollars
  // saved above, and 10 condoms plus 25 give 35.
  const StoreResult result = ChangeStoredRecord(rosie_id, [](PlayerRecord& r) {
    r.Condoms += 25;
    return true;
  });
  EXPECT_EQ(result.outcome, StoreOutcome::kChanged);
  EXPECT_EQ(result.record.Cash, Money::Dollars(100));
  EXPECT_EQ(result.record.Condoms, 35);
  EXPECT_EQ(LoadPlayerRecord(1), result.record);
}

TEST_F(PlayerStoreTest, ARefusedOrEmptyChangeWritesNothing) {
  // Written with LF ends: any rewrite would turn them into CR LF.
  const std::string lf = "ROSIE\n12-22-2026\n25\n5\nVELVET ROSE\nThorns\n" + std::string() + [] {
    std::string slots;
    for (int i = 0; i < 10; ++i) slots += "\"EMPTY\",0,\"N\",0,0\n";
    return slots;
  }() + "10\n2000\n1\n0\n10\n0\n4\nN\n";
  Put("1.REC", lf);
  // The outcome follows what the callback returns, not whether it altered anything: false gives
  // kRefused, true with an untouched record gives kChanged.
  EXPECT_EQ(ChangeStoredRecord(rosie_id, [](PlayerRecord&) { return false; }).outcome,
            StoreOutcome::kRefused);
  EXPECT_EQ(ChangeStoredRecord(rosie_id, [](PlayerRecord&) { return true; }).outcome, StoreOutcome::kChanged);
  EXPECT_EQ(Get("1.REC"), lf);
}

// A reset leaves the ended month's records where they are for a while: a visit of that month
// finds its own record still whole, and must take it for gone all the same.
TEST_F(PlayerStoreTest, AVisitOfAnEndedGenerationChangesNothing) {
  PlayerIdentity own = rosie_id;
  own.generation = ReadPlayerGeneration().number;
  const auto earn = [](PlayerRecord& r) {
    r.Cash = Money::Dollars(9000);
    return true;
  };
  // This change must succeed first, so that the kGone below comes from the wipe and not from a
  // wrong identity.
  ASSERT_EQ(ChangeStoredRecord(own, earn).outcome, StoreOutcome::kChanged);
  const std::string before = Get("1.REC");
  WipePlayers();
  EXPECT_EQ(ChangeStoredRecord(own, earn).outcome, StoreOutcome::kGone);
  EXPECT_EQ(ChangeStoredPair(own, jack_id, [](PlayerRecord&, PlayerRecord&) { return true; }).outcome,
            StoreOutcome::kGone);
  EXPECT_EQ(Get("1.REC"), before);
  // A visit begun in the new generation plays on with the number.
  own.generation = ReadPlayerGeneration().number;
  // 1.REC still holds ROSIE, so the generation number alone turns kGone back into kChanged.
  EXPECT_EQ(ChangeStoredRecord(own, earn).outcome, StoreOutcome::kChanged);
}

TEST_F(PlayerStoreTest, ARecordMissingOrAnotherPlayersByNowIsGoneAndLeftAlone) {
  // Number 1 now belongs to DORA: the number still matches rosie_id, but the player does not.
  SavePlayerRecord(1, NewPlayerRecord("DORA", "DORA SMITH", "Hi", "12-22-2026", 25, 5, 4));
  const std::string before = Get("1.REC");
  bool ran = false;
  auto change = [&](PlayerRecord&) { return ran = true; };
  EXPECT_EQ(ChangeStoredRecord(rosie_id, change).outcome, StoreOutcome::kGone);
  EXPECT_EQ(Get("1.REC"), before);
  EXPECT_EQ(ChangeStoredRecord(PlayerIdentity::Of(3, rosie), change).outcome, StoreOutcome::kGone);
  EXPECT_EQ(Get("3.REC"), "<missing>");
  EXPECT_FALSE(ran);
}

TEST_F(PlayerStoreTest, ADamagedRecordIsAnError) {
  Put("1.REC", "ROSIE\r\n");
  // The name line still matches, so this is not another player's record; a file that cannot be
  // read whole throws instead of passing for kGone.
  EXPECT_THROW(ChangeStoredRecord(rosie_id, [](PlayerRecord&) { return true; }), GameFileError);
  EXPECT_EQ(Get("1.REC"), "ROSIE\r\n");
}

TEST_F(PlayerStoreTest, APairChangeWritesBothOrNeither) {
  auto take_cash = [](PlayerRecord& own, PlayerRecord& other) {
    own.Cash += other.Cash;
    other.Cash = Money{};
    return true;
  };
  // A failure before the writes (a top-ten file that cannot be written) keeps both as they were.
  const std::string rosie_before = Get("1.REC"), jack_before = Get("2.REC");
  // The fourth argument runs after take_cash and before either file is written, and what it throws
  // reaches the caller.
  EXPECT_THROW(
      ChangeStoredPair(rosie_id, jack_id, take_cash,
                       [](const PlayerRecord&, const PlayerRecord&) { throw std::runtime_error("full"); }),
      std::runtime_error);
  EXPECT_EQ(Get("1.REC"), rosie_before);
  EXPECT_EQ(Get("2.REC"), jack_before);

  int before_write_calls = 0;
  const StoreResult result =
      ChangeStoredPair(rosie_id, jack_id, take_cash, [&](const PlayerRecord& own, const PlayerRecord& other) {
        ++before_write_calls;
        // Both players start with 2000 dollars: 2000 + 2000 = 4000 for own, nothing for other.
        EXPECT_EQ(own.Cash, Money::Dollars(4000));
        EXPECT_EQ(other.Cash, Money{});
      });
  EXPECT_EQ(result.outcome, StoreOutcome::kChanged);
  EXPECT_EQ(before_write_calls, 1);
  EXPECT_EQ(LoadPlayerRecord(1).Cash, Money::Dollars(4000));
  EXPECT_EQ(LoadPlayerRecord(2).Cash, Money{});
}

TEST_F(PlayerStoreTest, APairOfOneRecordWithItselfChangesNothing) {
  bool ran = false;
  // With two copies of one record the later write would undo the earlier; the pair is turned down
  // before the callback runs.
  const StoreResult result =
      ChangeStoredPair(rosie_id, rosie_id, [&](PlayerRecord&, PlayerRecord&) { return ran = true; });
  EXPECT_EQ(result.outcome, StoreOutcome::kOtherGone);
  EXPECT_FALSE(ran);
  EXPECT_EQ(LoadPlayerRecord(1), rosie);
}

TEST_F(PlayerStoreTest, APairWhoseOtherRecordIsGoneOrDamagedChangesNothing) {
  for (const char* other : {"<missing>", "IRON JACK\r\n"}) {
    SCOPED_TRACE(other);
    if (std::string(other) == "<missing>") {
      std::filesystem::remove("2.REC");
    } else {
      Put("2.REC", other);
    }
    // The callback would empty ROSIE's cash and, through the comma, return true, so a write would
    // show in 1.REC. Damage in the other record gives kOtherGone, where ChangeStoredRecord throws
    // for the one record it was asked to change.
    const StoreResult result = ChangeStoredPair(
        rosie_id, jack_id, [](PlayerRecord& own, PlayerRecord&) { return own.Cash = {}, true; });
    EXPECT_EQ(result.outcome, StoreOutcome::kOtherGone);
    EXPECT_EQ(LoadPlayerRecord(1), rosie);
  }
}

}  // namespace
}  // namespace corvanta
