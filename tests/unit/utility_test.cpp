// The sysop utility driven through a scripted console in an empty game directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/fakes.h"
#include "unit/in_temp_dir.h"
#include "utility/sysop_utility.h"

namespace corvanta::testing {
namespace {

// The menu as the console shows it each time, ending in its prompt.
const std::string kMenu =
    "\x1b[2J\x1b[H"
    "\x1b[1;32;47mCorvanta! Utility Program v1.0\r\n"
    "\r\n"
    "\x1b[0;37;40m[1] Reset the door from SCRATCH\r\n"
    "[2] Make your CORVANT.CFG file\r\n"
    "[3] Make your SYSOP.CFG file\r\n"
    "[4] Reset the HIGH SCORE file\r\n"
    "[5] Add a PLAYER to the game\r\n"
    "[6] QUIT\r\n"
    "\r\n"
    "\x1b[1;31;40mSelection ---> ";
// Sent last, when the utility ends, to take back the colours the menu prompt has set.
const std::string kQuitBytes = "\x1b[0m";

// The ten answers of option 3 as a sysop setting up a ready game types them.
const std::vector<std::string> kSettingAnswers = {
    "25", "C:\\BBS\\GEN\\corvantg.ans", "c:/bbs/mono.ans", "5", "999", "y", "N", "Y", "4", "11"};

// A test queues typed lines, lets the utility run from its first menu to its end, and compares the
// files left in the directory and the text written. The console collects its text over several
// runs, so loops clear it before they look at the output of one case.
class SysopUtilityTest : public InTempDir {
 protected:
  // Run the utility on these typed lines; it must end cleanly.
  void Run(const std::vector<std::string>& typed) {
    for (const std::string& line : typed) console.lines.push_back(line);
    EXPECT_EQ(SysopUtility(console, clock), 0);
    // A line left over means that fewer questions were asked than the test expects. Too few lines
    // do not show here, because the end of input also ends the utility with 0.
    EXPECT_TRUE(console.lines.empty()) << "answers left unread";
  }

  // The names in the directory but the lock side files, which the reset takes as visits do.
  static std::vector<std::string> GameFiles() {
    std::vector<std::string> names;
    for (const std::string& name : Names()) {
      // Tests that use Names() directly count the lock files as well.
      if (!name.ends_with(".lck")) names.push_back(name);
    }
    return names;
  }

  // The first list is taken by value and extended as a copy, so a shared list such as
  // kSettingAnswers stays unchanged.
  static std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  FakeConsole console;
  FakeClock clock;  // 12-22-2026 12:00:00
};

TEST_F(SysopUtilityTest, ResetOnEmptyDirectoryMakesTheFreshGameFiles) {
  // The empty line answers the prompt to press Enter after the reset, and 6 leaves the menu shown
  // again after it.
  Run({"1", "", "6"});
  EXPECT_EQ(GameFiles(), (std::vector<std::string>{"condom.pri", "corvant.mon", "maint.dat", "message.fil",
                                                   "palias.rec", "payoff.dat", "players.gen", "players.rec",
                                                   "recnum.rec", "today.dat"}));
  std::string prices = Get("condom.pri");
  std::smatch base;
  // The first price is drawn at random, so the test reads it back and works out the other three
  // from it.
  ASSERT_TRUE(std::regex_match(prices, base, std::regex("([0-9]+),[0-9]+,[0-9]+,[0-9]+\r\n"))) << prices;
  const int b = std::stoi(base[1]);
  // The packs cost 2.5, 5 and 10 times the first price. Multiplying before the whole-number
  // division matters: a base of 7 gives 35 / 2 = 17, then 35 and 70.
  EXPECT_EQ(prices, std::to_string(b) + "," + std::to_string(b * 5 / 2) + "," + std::to_string(b * 5) + "," +
                        std::to_string(b * 10) + "\r\n");
  EXPECT_EQ(Get("maint.dat"), "\"12-22-2026\"\r\n12\r\n");
  EXPECT_EQ(Get("today.dat"), "JANE DOE\r\n");
  EXPECT_EQ(Get("recnum.rec"), "0\r\n");
  EXPECT_EQ(Get("palias.rec"), "BULLSHIT\r\n");
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n");
  EXPECT_EQ(Get("corvant.mon"), "\"Nobody\",0\r\n");
  std::smatch payoff;
  std::string payoff_text = Get("payoff.dat");
  ASSERT_TRUE(std::regex_match(payoff_text, payoff, std::regex("([0-9]+)\r\n"))) << payoff_text;
  // The rate is random too, so only its limits can be checked, 800 and 1199 both included.
  EXPECT_GE(std::stoi(payoff[1]), 800);
  EXPECT_LE(std::stoi(payoff[1]), 1199);

  EXPECT_EQ(Visible(console.written), Visible(kMenu +
                                              "\x1b[2J\x1b[H\x1b[0;37;40m"
                                              "NOTE: This does not reset the ALLTIME HIGH SCORE!\r\n"
                                              "Resetting dates.....\r\n"
                                              "Resetting player records.....\r\n"
                                              "Deleting old bulletin data.....\r\n"
                                              "Deleting the LOG file.....\r\n"
                                              "PRESS [ENTER] TO CONTINUE" +
                                              kMenu + kQuitBytes));
}

TEST_F(SysopUtilityTest, ResetDeletesPlayersMessagesAndBulletinDataEmptiesTheLogKeepsTheRest) {
  // The names mix upper and lower case because the reset has to find its files in either.
  // message.fil is deleted and then made anew, so it shows up again among the files expected
  // below.
  const std::vector<std::string> doomed = {"7.REC",       "12.rec",       "3.MSG",       "12.msg",
                                           "message.fil", "corvantg.bul", "CORVANTM.BUL"};
  // Several of these come close to the deleted ones: message.ply shares its stem with message.fil,
  // and corvant.bulx merely begins like a .bul file.
  const std::vector<std::string> kept = {"corvant.hsc", "message.ply",  "paccess.dat", "corvant.cfg",
                                         "sysop.cfg",   "corv0001.dat", "wnames.dat",  "corvant.bulx"};
  for (const std::string& name : doomed) Put(name, "old\r\n");
  for (const std::string& name : kept) Put(name, "kept\r\n");
  Put("players.rec", "\"SOMEONE\",1\r\n");
  Put("TODAY.DAT", "JOHN\r\n");
  Put("Corvant.Log", "a visit of the old month\r\n");

  Run({"1", "", "6"});

  // The old players.rec is rewritten; a surviving TODAY.DAT is rewritten under its own name.
  // The log is emptied, not deleted: a visit still playing keeps writing to it.
  EXPECT_EQ(Get("Corvant.Log"), "");
  // Sorted by byte value, so the names with capitals come first. The numbered player and message
  // files and both .bul files are gone, and the fresh game files have joined the kept ones.
  EXPECT_EQ(GameFiles(), (std::vector<std::string>{"Corvant.Log", "TODAY.DAT", "condom.pri", "corv0001.dat",
                                                   "corvant.bulx", "corvant.cfg", "corvant.hsc",
                                                   "corvant.mon", "maint.dat", "message.fil", "message.ply",
                                                   "paccess.dat", "palias.rec", "payoff.dat", "players.gen",
                                                   "players.rec", "recnum.rec", "sysop.cfg", "wnames.dat"}));
  for (const std::string& name : kept) EXPECT_EQ(Get(name), "kept\r\n") << name;
  EXPECT_EQ(Get("players.rec"), "\"BULLSHIT\",0\r\n");
  EXPECT_EQ(Get("TODAY.DAT"), "JANE DOE\r\n");
}

TEST_F(SysopUtilityTest, PayoffRateIsDrawnFromTheClockSeed) {
  std::set<std::string> rates;
  for (int second = 0; second < 6; ++second) {
    // Six clocks one second apart. The utility is called directly because Run would use the
    // fixture's own clock.
    FakeClock at({2026, 3, 4, 5, 6, second});
    console.lines = {"1", "", "6"};
    EXPECT_EQ(SysopUtility(console, at), 0);
    rates.insert(Get("payoff.dat"));
  }
  // Different seeds may still draw the same rate, so two different results among the six are
  // enough.
  EXPECT_GT(rates.size(), 1u) << "the same rate whatever the time";
  EXPECT_EQ(Get("maint.dat"), "\"03-04-2026\"\r\n3\r\n");
}

TEST_F(SysopUtilityTest, DoorConfigKeepsTheAnswersWholeCommasIncluded) {
  // The drop file's folder must exist, or the path would be refused and asked again.
  std::filesystem::create_directories("bbs/node1");
  // Blanks around an answer and a pair of quotes around it are dropped, while commas inside stay.
  // Each answer therefore fills exactly one line of the file.
  Run({"2", "   bbs/node1/DOOR.SYS  ", "Dark Side, The", "\"Sys, Jr.\"", "Op", "6"});
  EXPECT_EQ(Get("corvant.cfg"), "bbs/node1/DOOR.SYS\r\nDark Side, The\r\nSys, Jr.\r\nOp\r\n");
  EXPECT_EQ(Visible(console.written),
            Visible(kMenu +
                    "\x1b[2J\x1b[H\r\n\r\n"
                    "\x1b[0;34;40mNow setting up your configuration file!\r\n\r\n\r\n"
                    "\x1b[1;37;40mEnter the complete PATH to your caller information file:\r\n"
                    "(DOOR.SYS, CALLINFO.BBS, etc....)\r\n"
                    "\x1b[0;37;40mPATH ---> \r\n"
                    "\x1b[1;37;40mEnter your BBS Name:\r\n"
                    "\x1b[0;37;40mBBS ---> \r\n"
                    "\x1b[1;37;40mEnter the SysOp's first name:\r\n"
                    "\x1b[0;37;40mBBS ---> \r\n"
                    "\x1b[1;37;40mEnter the SysOp's last name:\r\n"
                    "\x1b[0;37;40mBBS ---> \r\n" +
                    kMenu + kQuitBytes));
}

TEST_F(SysopUtilityTest, SysopConfigShowsEveryTextAndAsksNumbersAgain) {
  // A word where a number belongs is asked again; so is a minute count beyond 16 bits.
  std::filesystem::create_directory("gen");
  // Twelve lines for ten questions: twenty and 40000 are refused, and the next line answers the
  // same question again.
  Run({"3", "twenty", "25", "gen\\corvantg.ans", "gen/mono.ans", "5", "40000", "999", "y", "N", "Y", "4",
       "11", "6"});
  // Ten answers make eleven lines. The eighth line is an N that is not asked for; it stands
  // between the answers on player access and on the local display.
  EXPECT_EQ(Get("sysop.cfg"),
            "25\r\ngen\\corvantg.ans\r\ngen/mono.ans\r\n5\r\n999\r\nY\r\nN\r\nN\r\nY\r\n4\r\n11\r\n");
  // After a refused number only the prompt itself comes again, without the question above it and
  // without its colour codes.
  const std::string option =
      "\x1b[2J\x1b[H\r\n\r\n"
      "\x1b[1;34;40mNow setting up your SYSOP configuration file!\r\n\r\n\r\n"
      "\x1b[1;37;40mEnter how many game days the user gets per day. I would recommend\r\n"
      "something like 20 to 30 game days per real day.\r\n"
      "\x1b[0;37;40mGame Days ---> ?Redo from start\r\n"
      "Game Days ---> \r\n"
      "\x1b[1;37;40mEnter the complete PATH to your color bulletin:\r\n"
      "\x1b[0;37;40mPATH ---> \r\n"
      "\x1b[1;37;40mEnter the complete PATH to your mono bulletin:\r\n"
      "\x1b[0;37;40mPATH ---> \r\n"
      "\x1b[1;34;40mYou must now decide how many times a player may enter the\r\n"
      "door per day. If you have the number of game days set for 30, it\r\n"
      "doesn't mean they get 30 game days per play, it means they get 30\r\n"
      "game days per real day. If on play #1 they use 4 game days, on play\r\n"
      "#2 they will have 26 left.\r\n"
      "\r\n"
      "\x1b[1;37;40mEnter how many times per a day a person may enter the door:\r\n"
      "\x1b[0;37;40mTIMES/DAY --->\r\n\r\n"
      "\x1b[1;37;40mEnter how long a person may be in the door (in minutes):\r\n"
      "Just enter 999 if no time limit will be set (they will have their entire\r\n"
      "time left).\r\n"
      "\x1b[0;37;40mMinutes --->?Redo from start\r\n"
      "Minutes --->\r\n\r\n"
      "\x1b[1;37;40mOn the sysop display there is normally two lines on the bottom used\r\n"
      "for SYSOP information. With v1.0 of this door you can toggle these\r\n"
      "status lines OFF by answering N to the next question.\r\n"
      "\r\n"
      "\x1b[0;37;40mDo you want status lines (Y or N) --->\r\n\r\n"
      "\x1b[1;34;40mV1.1 has the ability for you to only allow certain players to enter\r\n"
      "to enter the door. Player's 'real' names will be added to a file called\r\n"
      "PACCESS.DAT. If the door detects their name in this file, they can play the\r\n"
      "door normally. If their name is not in this file, the door sends them a\r\n"
      "message and then terminates back to the BBS. This option is useful for\r\n"
      "boards that have no age limits, etc. for door use. If you wish to use this\r\n"
      "option, answer 'Y', if not answer 'N'. When a player requests access and\r\n"
      "you want to add him/her to the game, use option number 5 at the UTILITY\r\n"
      "menu to add a name to the player list. If this option is set to 'N', all\r\n"
      "players who enter the door may play.\r\n"
      "\r\n"
      "\x1b[0;37;40mUse the player access feature (Y/N)--> \r\n"
      "\x1b[1;34;40mv1.1 has the ability to blank the local screen during play.\r\n"
      "\x1b[0;37;40mY - leave display on or N - turn display off (Y/N)--> \r\n\r\n"
      "\x1b[1;34;40mv1.1 lets you set the total number of covert actions available\r\n"
      "to your players per day. I would suggest only allowing 3 to 5\r\n"
      "covert actions per day.\r\n"
      "\x1b[0;37;40mNumber or COVERT  actions--> \r\n"
      "v1.1 has a new option in the covert actions menu when you try\r\n"
      "to steal players money. They must first break the combination\r\n"
      "of the players vault. You may set how many attempts they get\r\n"
      "to guess at the combination (the combination ranges from 0 to\r\n"
      "5000). I would suggest setting the number to either 10 (Hard),\r\n"
      "11 (Medium), or 12 (Easy).\r\n"
      "Attempts at Combination--> \r\n"
      "\x1b[1;35;40mThat's it!\r\n"
      "\x1b[1;31;40mSaving your SYSOP.CFG file.....\r\n";
  EXPECT_EQ(Visible(console.written), Visible(kMenu + option + kMenu + kQuitBytes));
}

TEST_F(SysopUtilityTest, SysopConfigStoresNumbersAsValuesAndTextsWhole) {
  // Fractions as value numbers; minutes rounded to a whole number; a path with a comma kept
  // whole; an empty bulletin path (no copy) stays empty; Y and N in capitals.
  std::filesystem::create_directory("A, B");
  // The number 2.5 keeps its fraction where 12.5 minutes become 12. A plus sign is dropped, 0.5 is
  // written as .5 and 1e1 as 10.
  Run({"3", " 2.5", "A, B/g.ans", "", "+3", "12.5", "  n ", "y", "n", "0.5", "1e1", "6"});
  EXPECT_EQ(Get("sysop.cfg"), "2.5\r\nA, B/g.ans\r\n\r\n3\r\n12\r\nN\r\nY\r\nN\r\nN\r\n.5\r\n10\r\n");
}

TEST_F(SysopUtilityTest, SysopConfigRefusesWhatTheGameWouldClampOrMisread) {
  std::filesystem::create_directory("bulletins");
  std::filesystem::create_directory("locked");
  // The owner may read and enter this folder but not write to it, which sets it apart from a
  // folder that does not exist.
  std::filesystem::permissions("locked",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool root = ::geteuid() == 0;  // root writes anywhere: the locked folder is no test then
  struct Case {
    // Counts from 0 and leaves out the menu choice, which is put in front later.
    size_t answer;  // which of kSettingAnswers is replaced by the refused one
    std::string refused;
    std::string reason;
  };
  // The limits stand in the reasons: 12 visits exceed the 9 allowed, 0 minutes fall below 1, and
  // an empty answer to a Y or N question is refused while there is no current value to keep.
  const Case cases[] = {
      {0, "-1", "The number cannot be below 0."},
      {1, "missing/corvantg.ans", "The folder missing does not exist."},
      {2, "nowhere/", "The folder nowhere/ does not exist."},
      {2, "locked/mono.ans", "The folder locked is not writable."},
      {3, "12", "The door allows at most 9 visits a day."},
      {4, "0", "A visit needs at least 1 minute (999: no limit of its own)."},
      {5, "maybe", "Answer Y or N."},
      {7, "", "Answer Y or N."},
      {9, "-3", "The number cannot be below 0."},
  };
  std::vector<std::string> answers = kSettingAnswers;
  // Both paths are replaced by ones whose folder the test has created. The second names just a
  // folder, which is accepted as a bulletin path too.
  answers[1] = "bulletins/corvantg.ans";
  answers[2] = "bulletins";
  for (const Case& c : cases) {
    if (root && c.refused.starts_with("locked")) continue;
    SCOPED_TRACE(c.refused);
    std::vector<std::string> typed = answers;
    // The refused answer goes in front of the good one for the same question: for answer 3 the
    // utility reads 12, complains, and then reads 5. A question that took the refused answer would
    // shift the rest and leave a line unread.
    typed.insert(typed.begin() + static_cast<long>(c.answer), c.refused);
    std::filesystem::remove("sysop.cfg");  // no current value stands in for an empty answer
    console.written.clear();
    Run(Concat(Concat({"3"}, typed), {"6"}));
    EXPECT_NE(console.written.find(c.reason + "\r\n"), std::string::npos) << Visible(console.written);
    // The file has to look as though the refused answer had never been typed.
    EXPECT_EQ(Get("sysop.cfg"),
              "25\r\nbulletins/corvantg.ans\r\nbulletins\r\n5\r\n999\r\nY\r\nN\r\nN\r\nY\r\n4\r\n11\r\n");
  }
}

TEST_F(SysopUtilityTest, EnterKeepsEveryCurrentValueAndShowsIt) {
  std::filesystem::create_directories("node1");
  // Option 2 asks four questions, but this file has six lines. The last two, 3 and 4, must survive
  // being saved again although no prompt mentions them.
  const std::string door_config = "node1/DOOR32.SYS\r\nVertrauen BBS, Berlin\r\nSam\r\nSysop\r\n3\r\n4\r\n";
  const std::string settings = "25\r\n\r\nnode1\r\n5\r\n45\r\nY\r\nN\r\nN\r\nY\r\n2.5\r\n11\r\n";
  Put("corvant.cfg", door_config);
  Put("sysop.cfg", settings);
  // Four empty lines for option 2 and ten for option 3, then 6. Since an empty line keeps the
  // current value, both files must come back byte for byte.
  Run(Concat(Concat({"2"}, std::vector<std::string>(4, "")),
             Concat(Concat({"3"}, std::vector<std::string>(10, "")), {"6"})));
  EXPECT_EQ(Get("corvant.cfg"), door_config);
  EXPECT_EQ(Get("sysop.cfg"), settings);
  // A current value stands in brackets right after its prompt, with its commas whole.
  for (const char* shown :
       {"PATH ---> [node1/DOOR32.SYS] ", "BBS ---> [Vertrauen BBS, Berlin] ", "Game Days ---> [25] ",
        "Minutes --->[45] ", "Number or COVERT  actions--> [2.5] "}) {
    EXPECT_NE(console.written.find(shown), std::string::npos) << shown;
  }
  // An empty bulletin path shows no default, and keeps being empty.
  EXPECT_NE(console.written.find("color bulletin:\r\n\x1b[0;37;40mPATH ---> \r\n"), std::string::npos);
}

TEST_F(SysopUtilityTest, DoorConfigRefusesADropFileTheDoorCannotUse) {
  struct Case {
    std::string path;
    std::string reason;
  };
  // The empty path has to stay first. Later cases find the corvant.cfg saved by the case before
  // them, and an empty answer would then keep the path in it instead of being refused.
  const Case cases[] = {
      {"", "The door needs the drop file's path."},
      {"node9/DOOR.SYS", "The folder node9 does not exist."},
      {"node9\\DOOR.SYS", "The folder node9 does not exist."},
      {"DOOR.TXT", "The door does not read DOOR.TXT: name DOOR.SYS, DOOR32.SYS,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    console.written.clear();
    // The refused path is followed by DOOR.SYS, a name without a folder, which is accepted, so the
    // remaining answers fall to their own questions.
    Run({"2", c.path, "DOOR.SYS", "BBS", "Sam", "Sysop", "6"});
    // Only the beginning of the reason is compared; for DOOR.TXT the message goes on with further
    // names after the comma.
    EXPECT_NE(console.written.find(c.reason), std::string::npos) << Visible(console.written);
    EXPECT_EQ(Get("corvant.cfg"), "DOOR.SYS\r\nBBS\r\nSam\r\nSysop\r\n");
  }
  // A node placeholder stands for a folder known only at the visit.
  Run({"2", "/bbs/node%PCBNODE%/DOOR.SYS", "BBS", "Sam", "Sysop", "6"});
  EXPECT_EQ(Get("corvant.cfg"), "/bbs/node%PCBNODE%/DOOR.SYS\r\nBBS\r\nSam\r\nSysop\r\n");
}

TEST_F(SysopUtilityTest, HighScoreResetWritesNobodyInCapitalsBelowTheMenu) {
  Run({"4", "", "6"});
  EXPECT_EQ(Get("corvant.hsc"), "\"NOBODY\",0,\"12-22-2026\"\r\n");
  // Names() leaves nothing out, so this also shows that resetting the high score leaves no lock
  // file behind, unlike the full reset.
  EXPECT_EQ(Names(), std::vector<std::string>{"corvant.hsc"});
  // No clearing of the screen stands between the menu and the message, in contrast to options 1,
  // 2, 3 and 5.
  EXPECT_EQ(
      Visible(console.written),
      Visible(kMenu + "Resetting ALLTIME High Score.....\r\nPRESS [ENTER] TO CONTINUE" + kMenu + kQuitBytes));
}

TEST_F(SysopUtilityTest, ResetAndHighScoreSpellNobodyDifferently) {
  // Both resets run in one session, so neither may overwrite the other's file or its spelling. The
  // monthly record also has no date, while the high score carries one as its third field.
  Run({"1", "", "4", "", "6"});
  EXPECT_EQ(Get("corvant.mon"), "\"Nobody\",0\r\n");
  EXPECT_EQ(Get("corvant.hsc"), "\"NOBODY\",0,\"12-22-2026\"\r\n");
}

TEST_F(SysopUtilityTest, AddPlayerAppendsTheNameAsTheConsoleReadsIt) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // The name is stored in quotes as typed, capitals unchanged. Quotes typed around it are not
  // doubled, leading blanks are dropped, and a comma does not split it.
  const Case cases[] = {
      {"Velvet Rose", "\"Velvet Rose\"\r\n"},
      {"Rose, Velvet", "\"Rose, Velvet\"\r\n"},
      {"\"Rose, Velvet\"", "\"Rose, Velvet\"\r\n"},
      {"    JANE DOE", "\"JANE DOE\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Names are appended, so the file left by the case before has to go for a single line to be
    // expected.
    std::filesystem::remove("paccess.dat");
    console.written.clear();
    Run({"5", c.typed, "", "6"});
    EXPECT_EQ(Get("paccess.dat"), c.stored);
  }
  // The output was cleared before each case, so this is the text of the last one alone.
  EXPECT_EQ(Visible(console.written),
            Visible(kMenu +
                    "\x1b[2J\x1b[H"
                    "\x1b[1;32;40mEnter the player's real name that you wish to add to the game.\r\n"
                    "His/Her name must be the same name that they logon to the BBS\r\n"
                    "with.\r\n"
                    "\r\n"
                    "\x1b[0;37;40mPlayer to Add: "
                    "\x1b[1;35;40mAdding Player.....\r\n"
                    "Player added! Hit [ENTER] to continue." +
                    kMenu + kQuitBytes));
}

TEST_F(SysopUtilityTest, AddPlayerRefusesANameWithADoubleQuote) {
  // The stored line puts the name between double quotes, where one inside the name would end it
  // early. The utility asks for the name again, and the second line answers that.
  Run({"5", "Velvet \"Red\" Rose", "Velvet Rose", "", "6"});
  EXPECT_NE(console.written.find("A name cannot hold a double quote.\r\n"), std::string::npos);
  EXPECT_EQ(Get("paccess.dat"), "\"Velvet Rose\"\r\n");
}

TEST_F(SysopUtilityTest, AddPlayerKeepsTheNamesAlreadyListed) {
  Put("paccess.dat", "\"FIRST ONE\"\r\n");
  // Two additions in one session: each goes to the end of the list, and the line that was already
  // there stays first and unchanged.
  Run({"5", "second", "", "5", "Third", "", "6"});
  EXPECT_EQ(Get("paccess.dat"), "\"FIRST ONE\"\r\n\"second\"\r\n\"Third\"\r\n");
}

TEST_F(SysopUtilityTest, OtherNumbersShowTheMenuAgainAndWordsAreAskedAgain) {
  // Four numbers that are no option each bring back the whole menu, which makes five menus with
  // the first. 1.5 must not be rounded to option 1 or 2. The word and the empty line repeat just
  // the prompt.
  Run({"7", "0", "-1", "1.5", "six", "", "6"});
  // None of these answers may start an option, so the directory stays empty.
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_EQ(Visible(console.written),
            Visible(kMenu + kMenu + kMenu + kMenu + kMenu + "?Redo from start\r\nSelection ---> " +
                    "?Redo from start\r\nSelection ---> " + kQuitBytes));
}

TEST_F(SysopUtilityTest, EndOfInputAtAnyPromptEndsTheUtility) {
  // Together the scripts stop the input at the menu, inside each option, at the closing Enter
  // prompts, and at a question asked again after a wrong answer.
  const std::vector<std::vector<std::string>> scripts = {
      {"1", ""},
      {"2", "path", "bbs", "first", "last"},
      Concat({"3"}, kSettingAnswers),
      {"4", ""},
      {"5", "name", ""},
      {"3", "not a number"},
  };
  for (const std::vector<std::string>& script : scripts) {
    // From no answer at all up to the full script, which lacks the 6 and so runs out of input as
    // well.
    for (size_t answered = 0; answered <= script.size(); ++answered) {
      SCOPED_TRACE(script[0] + " after " + std::to_string(answered) + " answers");
      console.written.clear();
      Run(std::vector<std::string>(script.begin(), script.begin() + answered));
      // The utility ends the open prompt line and resets the colours, the same bytes as after 6
      // but with a line end in front. Run has already checked the result 0 and that the answers
      // were read.
      EXPECT_TRUE(console.written.ends_with("\r\n" + kQuitBytes)) << Visible(console.written);
    }
  }
}

TEST_F(SysopUtilityTest, FileThatCannotBeWrittenIsReportedAndTheMenuComesBack) {
  // A folder under the file's name makes the write fail, whoever runs the test.
  std::filesystem::create_directory("corvant.hsc");
  Run({"4", "", "6"});
  const std::string& out = console.written;
  EXPECT_NE(out.find("Resetting ALLTIME High Score.....\r\n"), std::string::npos);
  // The search for the file name starts at the progress line, so a mention before it would not
  // count as the report.
  const size_t report = out.find("corvant.hsc", out.find("Score....."));
  // Stops the test here, because the position found is where the next search begins.
  ASSERT_NE(report, std::string::npos) << Visible(out);
  // After the report the usual prompt and the menu must follow, and 6 still ends the utility in
  // the normal way.
  EXPECT_NE(out.find("PRESS [ENTER] TO CONTINUE" + kMenu + kQuitBytes, report), std::string::npos)
      << Visible(out);
  // The failed write must not have removed or replaced what stood under that name.
  EXPECT_TRUE(std::filesystem::is_directory("corvant.hsc"));
}

}  // namespace
}  // namespace corvanta::testing
