// The C gate, the covert actions menu, the choice of victim and what a covert action costs.
#include "actions_covert_fixture.h"

namespace corvanta::testing {
namespace {

TEST_F(CovertTest, TheGateRefusesWithoutThugsOrCovertActions) {
  struct Case {
    float thugs, covert;
    const char* shown;  // empty: nothing at all
  } cases[] = {
      {0, 2, "first!"},
      {0, 0, "first!"},  // the thugs come first
      {3, 0, "for today!"},
      {3, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.thugs << " thugs, " << c.covert << " covert");
    fake.transport.sent.clear();
    visit.own.Thugs = c.thugs;
    visit.own.CovertLeft = c.covert;
    EXPECT_EQ(Play(""), MenuReturn::Prompt);
    EXPECT_EQ(visit.own.CovertLeft, c.covert);
    if (*c.shown) {
      EXPECT_TRUE(Sent(c.shown));
      EXPECT_EQ(Row(22), "");  // cleared again after the wait
    } else {
      EXPECT_EQ(fake.transport.sent, "");
    }
  }
  EXPECT_FALSE(Sent("[corv0029.dat]"));
  EXPECT_EQ(fake.clock.slept, 9);
}

TEST_F(CovertTest, TheMenuShowsTheCovertActionsLeftAndMLeavesIt) {
  EXPECT_EQ(Play("xm"), MenuReturn::Top);
  EXPECT_TRUE(Sent("[corv0029.dat]"));
  EXPECT_EQ(At(10, 20, 3), " 2 ");
  EXPECT_EQ(visit.own.CovertLeft, 2);
}

TEST_F(CovertTest, NothingIsChargedBeforeAFightOrAnOperation) {
  struct Case {
    const char* name;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"no open slot", "2M", "for this option!"},
      {"unknown player", "5NOBODY\rM", "Player Not Found!"},
      {"leading blank", "5 IRON JACK\rM", "Player Not Found!"},
      {"level 1", "3IRON JACK\rM", "already at"},
      {"steal from a house without girls", "2IRON JACK\rM", "has no"},
      {"pillage a house without girls", "4IRON JACK\rM", "has no"},
  };
  victim.Level = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.transport.sent.clear();
    visit.own.OpenSlots = std::string(c.name) == "no open slot" ? 0 : 10;
    EXPECT_EQ(Play(c.keys), MenuReturn::Top);
    EXPECT_TRUE(Sent(c.shown));
    EXPECT_EQ(visit.own.CovertLeft, 2);
    EXPECT_EQ(OnDisk(), victim);
    EXPECT_EQ(Notices(), "<missing>");
  }
  EXPECT_FALSE(FileExists("CORVANT.BUL"));
}

TEST_F(CovertTest, TheVictimPromptSkipsTheCallerAndListsThePlayers) {
  // The caller's own alias in any case asks again; LIST in any case and with blanks shows
  // the list; the victim's alias in lower case is found.
  EXPECT_EQ(Play("5Velvet\r list \r\riron jack\r\rM"), MenuReturn::Top);
  EXPECT_EQ(SentCount("[corv0033.dat]"), 3);
  EXPECT_TRUE(Sent("IRON JACK"));
  EXPECT_TRUE(Noticed("VELVET spied on you!"));
  EXPECT_EQ(visit.own.CovertLeft, 1);
}

TEST_F(CovertTest, AVictimWhoseHouseIsGoneCostsNothing) {
  Put("message.fil", "\"VELVET\",1\r\n\"GHOST\",3\r\n\"BROKEN\",4\r\n");
  Put("4.REC", "BROKEN\r\n12-20-2026\r\nnot a number\r\n");
  for (const char* keys : {"5GHOST\rM", "5BROKEN\rM"}) {
    SCOPED_TRACE(keys);
    fake.transport.sent.clear();
    EXPECT_EQ(Play(keys), MenuReturn::Top);
    EXPECT_TRUE(Sent("That player's house cannot be found right now."));
    EXPECT_EQ(visit.own.CovertLeft, 2);
  }
  EXPECT_FALSE(FileExists("3.REC"));
  EXPECT_FALSE(FileExists("3.MSG"));
  EXPECT_EQ(Get("4.REC"), "BROKEN\r\n12-20-2026\r\nnot a number\r\n");
}

TEST_F(CovertTest, AnOperationCostsOneAndTheLastOneLeavesTheMenu) {
  visit.own.CovertLeft = 1;
  // No M: with no covert actions left the menu goes back to the main menu by itself.
  EXPECT_EQ(Play("5IRON JACK\r\r"), MenuReturn::Top);
  EXPECT_EQ(visit.own.CovertLeft, 0);
  EXPECT_EQ(SentCount("[corv0029.dat]"), 1);
}

TEST_F(CovertTest, ANoticeIsFramedAsAMessageFromTheGame) {
  Play("5IRON JACK\r\rM");
  EXPECT_EQ(Notices(), std::string(58, '-') +
                           "\r\nMessage from Corvanta on 12-22-2026 at 12:00:00\r\n"
                           "VELVET spied on you!\r\n");
}

}  // namespace
}  // namespace corvanta::testing
