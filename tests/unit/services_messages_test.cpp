// The message menu, the player list and the notice framing of the message files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/records/game_files.h"
#include "door/system/file_layer.h"
#include "services/notices.h"
#include "unit/reset_game_fixture.h"
#include "unit/services_fixture.h"

namespace corvanta::testing {
namespace {

constexpr const char* kSeparator = "----------------------------------------------------------";

class MessagesTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Put("corv0004.dat", "MESSAGE MENU\r\n");
    Put("corv0013.dat", "TO WHOM\r\n");
    Put("corv0014.dat", "YOUR MESSAGE\r\n");
    Put("message.fil", "\"VELVET ROSE\",3\r\n\"JOHN DOE\",4\r\n");
    Put("message.ply", "VELVET ROSE\r\nJOHN DOE\r\n");
    Put("3.MSG", "Message file opened on 12-01-2026\r\n");
  }
  // The message menu of player 3, VELVET ROSE, with the caller typing `keys`.
  void Menu(const std::string& keys) {
    fake.transport.Type(keys);
    const CommandArgs before{.ArgWord = "MESSAGE", .ArgText = "3.MSG", .ArgAlias = "VELVET ROSE"};
    const CommandArgs after = Run(before);
    EXPECT_EQ(after.ArgText, before.ArgText);
    EXPECT_EQ(after.ArgAlias, before.ArgAlias);
  }
};

TEST_F(MessagesTest, MessageToSelfLandsInOwnFile) {
  Menu(
      "e"
      "velvet rose\r"
      "Hello there, me\r"
      "m");
  EXPECT_EQ(Get("3.MSG"),
            std::string("Message file opened on 12-01-2026\r\n") + kSeparator +
                "\r\nMessage from VELVET ROSE on 12-22-2026 at 12:00:00\r\nHello there, me\r\n");
  EXPECT_TRUE(Sent("\x1b[10;1f\x1b[1;37;40mStart Typing: "));
}

TEST_F(MessagesTest, EmptyMessageStillFramesAnEntry) {
  Menu(
      "E"
      "John Doe\r"
      "\r"
      "M");
  EXPECT_EQ(Get("4.MSG"),
            std::string(kSeparator) + "\r\nMessage from VELVET ROSE on 12-22-2026 at 12:00:00\r\n\r\n");
}

TEST_F(MessagesTest, KillLeavesOneLineAndStaysAtTheKeyPrompt) {
  Menu(
      "e"
      "velvet rose\r"
      "first\r"
      "k"
      "x"
      "m");
  EXPECT_EQ(Get("3.MSG"), "Message file killed on 12-22-2026\r\n");
  EXPECT_TRUE(Sent("\x1b[20;23f"));
  EXPECT_EQ(fake.clock.slept, 3);
  // Shown on entering and after the message; neither the kill nor the stray key redraws it.
  EXPECT_EQ(SentCount("MESSAGE MENU"), 2);
}

TEST_F(MessagesTest, ReadShowsOwnFileThenPauses) {
  Menu(
      "r"
      "\r"
      "m");
  EXPECT_TRUE(Sent("Message file opened on 12-01-2026"));
  EXPECT_TRUE(Sent("ENTER"));
  EXPECT_EQ(SentCount("MESSAGE MENU"), 2);
}

TEST_F(MessagesTest, ListInAnyCaseShowsThePlayerList) {
  Menu(
      "e"
      "  LiSt \r"
      "\r"
      "m");
  EXPECT_TRUE(Sent("JOHN DOE"));
  EXPECT_EQ(Get("3.MSG"), "Message file opened on 12-01-2026\r\n");
}

TEST_F(MessagesTest, UnknownRecipientWritesNothing) {
  for (const char* typed : {" velvet rose\r", "velvet rose \r", "NOBODY\r"}) {
    SCOPED_TRACE(typed);
    fake.transport.sent.clear();
    Menu(std::string("e") + typed + "m");
    EXPECT_TRUE(Sent("\x1b[20;31f\x1b[1;37;40mPlayer Not Found!"));
    EXPECT_EQ(Get("3.MSG"), "Message file opened on 12-01-2026\r\n");
  }
  RemoveFile("message.fil");
  fake.transport.sent.clear();
  Menu(
      "e"
      "velvet rose\r"
      "m");
  EXPECT_TRUE(Sent("Player Not Found!"));
}

TEST_F(ServicesTest, NoticesAreFramedAndAppended) {
  fake.clock.Advance(65);
  Put("5.MSG", NoticeEntry(visit, {"JOHN DOE beat your thugs!", "You lost 2 thugs."}));
  AppendMessage(visit, "5.msg", "JOHN DOE", "Sorry!");
  EXPECT_EQ(Get("5.MSG"), std::string(kSeparator) +
                              "\r\nMessage from Corvanta on 12-22-2026 at 12:01:05\r\n"
                              "JOHN DOE beat your thugs!\r\nYou lost 2 thugs.\r\n" +
                              kSeparator +
                              "\r\nMessage from JOHN DOE on 12-22-2026 at 12:01:05\r\nSorry!\r\n");
}

TEST_F(ServicesTest, DirectoryLookupAndPlayerList) {
  EXPECT_EQ(FindInDirectory("VELVET ROSE"), 0);  // no message.fil yet
  Run({.ArgWord = "PLAYERLIST"});
  EXPECT_EQ(Get("message.ply"), "");

  Put("message.fil", "\"VELVET ROSE\",3\r\nbroken\r\n\"JOHN DOE\",4\r\n\"JOHN DOE\",9\r\n\r\n\"MARY\",12");
  EXPECT_EQ(FindInDirectory("velvet rose"), 3);
  EXPECT_EQ(FindInDirectory("John Doe"), 4);
  EXPECT_EQ(FindInDirectory("MARY"), 12);
  EXPECT_EQ(FindInDirectory(" VELVET ROSE"), 0);
  EXPECT_EQ(FindInDirectory("VELVET"), 0);
  Run({.ArgWord = "PLAYERLIST"});
  EXPECT_EQ(Get("message.ply"), "VELVET ROSE\r\nJOHN DOE\r\nJOHN DOE\r\nMARY\r\n");
}

// The list is written again only when the directory was replaced (a new month) or the list
// changed by another hand; a new player is appended to it.
TEST_F(ServicesTest, PlayerListIsRebuiltOnlyWhenTheDirectoryChanged) {
  Put("message.fil", "\"VELVET ROSE\",3\r\n");
  Run({.ArgWord = "PLAYERLIST"});
  EXPECT_EQ(Get("message.ply"), "VELVET ROSE\r\n");
  struct stat first {};
  ASSERT_EQ(::stat("message.ply", &first), 0);
  Run({.ArgWord = "PLAYERLIST"});
  struct stat second {};
  ASSERT_EQ(::stat("message.ply", &second), 0);
  EXPECT_EQ(second.st_ino, first.st_ino);  // a rewrite would have renamed a new file over it

  AppendToFile("message.fil", "\"JOHN DOE\",4\r\n");
  Run({.ArgWord = "PLAYERLIST"});
  EXPECT_EQ(Get("message.ply"), "VELVET ROSE\r\nJOHN DOE\r\n");
  struct stat third {};
  ASSERT_EQ(::stat("message.ply", &third), 0);
  EXPECT_EQ(third.st_ino, first.st_ino);  // the new player was appended, not the list rewritten

  // A list changed by another hand is written afresh from the directory.
  AppendToFile("message.ply", "STRAY\r\n");
  AppendToFile("message.fil", "\"MARY\",5\r\n");
  Run({.ArgWord = "PLAYERLIST"});
  EXPECT_EQ(Get("message.ply"), "VELVET ROSE\r\nJOHN DOE\r\nMARY\r\n");

  // The new month deletes the directory; the list then names nobody.
  RemoveFile("message.fil");
  Run({.ArgWord = "PLAYERLIST"});
  EXPECT_EQ(Get("message.ply"), "");
}

// The directory's table answers only while message.fil is in step with the players; a line no
// creation wrote sends the look-up to the full read, which rebuilds the directory.
TEST_F(ServicesTest, TheDirectoryTableIsNotBelievedOutOfStep) {
  PutResetIndexFiles();
  ASSERT_EQ(
      CreatePlayer(NewPlayerRecord("VELVET ROSE", "JOHN DOE", "Hi", "12-22-2026", 25, 3, 5), "12-22-2026"),
      1);
  EXPECT_EQ(FindInDirectory("velvet rose"), 1);
  AppendToFile("message.fil", "\"GHOST\",2\r\n");
  EXPECT_EQ(FindInDirectory("GHOST"), 0);
  EXPECT_EQ(Get("message.fil"), "\"VELVET ROSE\",1\r\n");
  EXPECT_EQ(FindInDirectory("VELVET ROSE"), 1);
}

}  // namespace
}  // namespace corvanta::testing
