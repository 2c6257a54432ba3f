// Login: finding the caller's player, creating a new one, starting over.
#include <gtest/gtest.h>

#include <string>

#include "core/records/game_files.h"
#include "core/records/player_record.h"
#include "core/visit/game.h"
#include "in_temp_dir.h"
#include "reset_game_fixture.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeDoor;

// Runs Login against a fake door in a temporary directory and checks what it leaves in memory and
// in the game's files. A test queues the caller's keys ahead of the call. Login then either
// returns, which counts as reaching the main menu, or throws DoorExit. Tests of a later visit
// build a second Visit on its own FakeDoor and copy the settings over, because SetUp fills in only
// the fixture's visit. Such visits share nothing but those settings and the files, so a changed
// record must be saved before the next Login.
class LoginTest : public testing::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    testing::PutResetIndexFiles();
    fake.door.state.UserName = "VELVET ROSE";
    visit.settings.GameDays = 25;
    visit.settings.VisitsPerDay = 5;
    visit.settings.CovertActions = 4;
  }

  // Log in with the caller's keys; true when the login reached the main menu.
  bool LogIn(const std::string& keys) {
    fake.transport.Type(keys);
    try {
      Login(visit);
      return true;
    } catch (const DoorExit&) {
      return false;
    }
  }

  bool Sent(const std::string& text) const { return fake.transport.sent.find(text) != std::string::npos; }

  FakeDoor fake;
  Random rng;
  // Built from fake.door and rng, so both must stay declared above it: members are constructed in
  // declaration order.
  Visit visit{fake.door, rng};
};

TEST_F(LoginTest, ANewPlayerIsCreatedOnceThePhraseIsEntered) {
  // The keys are y to go ahead, the alias, the phrase and a last Enter for the pause. The alias is
  // stored in capitals, the phrase as typed.
  ASSERT_TRUE(LogIn("yrosie\rRoses, thorns\r\r"));
  EXPECT_EQ(visit.record_number, 1);
  EXPECT_EQ(visit.own.Alias, "ROSIE");
  EXPECT_EQ(visit.own.Phrase, "Roses, thorns");
  EXPECT_EQ(LoadPlayerRecord(1), visit.own);
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n\"VELVET ROSE\",1\r\n");
  EXPECT_EQ(Get("palias.rec"), "BULLSHIT\r\nROSIE\r\n");
  EXPECT_EQ(Get("message.fil"), "\"ROSIE\",1\r\n");
  EXPECT_EQ(Get("message.ply"), "ROSIE\r\n");
}

TEST_F(LoginTest, ACallerWhoLeavesDuringTheDialogueLeavesNoTrace) {
  // Each string stops one step deeper: refused, at the alias, at the phrase, and inside the phrase
  // before its Enter.
  for (const char* keys : {"n", "y", "yrosie\r", "yrosie\rhalf a phra"}) {
    SCOPED_TRACE(keys);
    FakeDoor door;
    door.door.state.UserName = "VELVET ROSE";
    Visit leaving(door.door, rng);
    door.transport.Type(keys);  // then the line drops
    EXPECT_THROW(Login(leaving), DoorExit);
    std::vector<std::string> files = Names();
    // Lock side files and the derived look-up tables are no trace of a player.
    std::erase_if(files,
                  [](const std::string& name) { return name.ends_with(".lck") || name.ends_with(".idx"); });
    EXPECT_EQ(files, (std::vector<std::string>{"palias.rec", "players.rec", "recnum.rec"}));
  }
}

TEST_F(LoginTest, ACallerWhoOpensNoHouseIsLoggedSo) {
  visit.log = std::make_unique<VisitLog>("corvant.log");
  EXPECT_FALSE(LogIn("n"));
  const std::string log = Get("corvant.log");
  // rfind with position 0 matches only at the start of the log, so nothing may precede the New
  // Player line. LogStart was not called here, and the lines carry no caller and node mark.
  EXPECT_EQ(log.rfind("     New Player.\r\n     Visit Ended at ", 0), 0u) << log;
  EXPECT_NE(log.find(": the caller opened no house.\r\n"), std::string::npos) << log;
}

TEST_F(LoginTest, TakenAliasesAndTheWordListAreAskedForAgain) {
  ASSERT_TRUE(LogIn("yrosie\rfirst\r\r"));
  FakeDoor second;
  second.door.state.UserName = "JOHN DOE";
  Visit other(second.door, rng);
  other.settings = visit.settings;
  second.transport.Type(" Rosie \rlist\rbullshit\rJOHN2\rjack\rphrase\r\r");
  Login(other);
  EXPECT_EQ(other.own.Alias, "JACK");
  EXPECT_EQ(other.record_number, 2);
  size_t in_use = 0;
  // Stepping one past each hit keeps the same message from being counted twice.
  for (size_t at = 0; (at = second.transport.sent.find("Name Already In Use!!", at)) != std::string::npos;
       ++at) {
    ++in_use;
  }
  EXPECT_EQ(in_use, 2u);  // " Rosie " and BULLSHIT; "list" and JOHN2 are asked again silently
}

TEST_F(LoginTest, TheFirstVisitOfADayRefillsTheAllowances) {
  ASSERT_TRUE(LogIn("yrosie\rp\r\r"));
  PlayerRecord record = visit.own;
  // Both values differ from the settings' 25 and 4, so a refill shows. The date below is the day
  // before the fake clock's.
  record.DaysLeft = 2;
  record.CovertLeft = 1;
  record.LastPlayed = "12-21-2026";
  SavePlayerRecord(1, record);
  FakeDoor today;
  today.door.state.UserName = "VELVET ROSE";
  Visit next(today.door, rng);
  next.settings = visit.settings;
  Login(next);
  EXPECT_EQ(next.own.DaysLeft, 25);
  EXPECT_EQ(next.own.CovertLeft, 4);
  EXPECT_EQ(next.own.LastPlayed, "12-22-2026");
  EXPECT_EQ(LoadPlayerRecord(1), next.own);  // written at once, so no later visit refills again

  // This copy still holds 2 and 1, so saving it undoes the refill on disk; only the date now says
  // today.
  record.LastPlayed = "12-22-2026";
  SavePlayerRecord(1, record);
  Visit again(today.door, rng);
  again.settings = visit.settings;
  Login(again);
  EXPECT_EQ(again.own.DaysLeft, 2);  // a second visit the same day keeps what was left
  EXPECT_EQ(again.own.CovertLeft, 1);
}

TEST_F(LoginTest, APhraseNotYetChosenIsAskedAtLoginAndWrittenBeforeThePause) {
  ASSERT_TRUE(LogIn("yrosie\rfirst\r\r"));
  PlayerRecord record = visit.own;
  // "Nothing" is the stored value that Login takes as no phrase chosen.
  record.Phrase = "Nothing";
  SavePlayerRecord(1, record);
  FakeDoor later;
  later.door.state.UserName = "VELVET ROSE";
  later.transport.Type("Thorns\r");  // and the line drops at the pause
  Visit next(later.door, rng);
  next.settings = visit.settings;
  EXPECT_THROW(Login(next), DoorExit);
  EXPECT_EQ(next.own.Phrase, "Thorns");
  EXPECT_EQ(LoadPlayerRecord(1).Phrase, "Thorns");
}

TEST_F(LoginTest, APlayerWhoStartedOverIsCreatedAfreshUnderHisAliasAndNumber) {
  ASSERT_TRUE(LogIn("yrosie\rold phrase\r\r"));
  PlayerRecord record = visit.own;
  record.Cash = Money::Dollars(99999);
  record.Level = 7;
  // The flag makes Login ask for a phrase again but not for an alias, so the keys below hold only
  // the phrase and the pause.
  record.RestartFlag = "Y";
  SavePlayerRecord(1, record);
  Put("1.MSG", "Message file opened on 12-01-2026\r\nold news\r\n");
  FakeDoor later;
  later.door.state.UserName = "VELVET ROSE";
  later.transport.Type("new phrase\r\r");
  Visit next(later.door, rng);
  next.settings = visit.settings;
  Login(next);
  PlayerRecord fresh = LoadPlayerRecord(1);
  EXPECT_EQ(fresh.Alias, "ROSIE");
  EXPECT_EQ(fresh.Phrase, "new phrase");
  EXPECT_EQ(fresh.Cash, Money::Dollars(2000));
  EXPECT_EQ(fresh.Level, 1);
  // Back to N, or the next login would start him over again.
  EXPECT_EQ(fresh.RestartFlag, "N");
  EXPECT_EQ(Get("1.MSG"), "Message file opened on 12-22-2026\r\n");
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n\"VELVET ROSE\",1\r\n");
}

}  // namespace
}  // namespace corvanta
