// The month's top ten: merging scores, the data file and both bulletins.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/records/game_files.h"
#include "door/door.h"
#include "door/system/file_layer.h"
#include "services/top_ten.h"
#include "support/fakes.h"
#include "unit/in_temp_dir.h"

namespace corvanta::testing {
namespace {

class TopTenTest : public InTempDir {
 protected:
  // A data file with the default bulletin path and these ten entry lines.
  void PutList(const std::vector<std::string>& entries) {
    std::string text = "CORVANT.BLT\r\n";
    for (const std::string& entry : entries) text += entry + "\r\n";
    Put("CORVANT.BUL", text);
  }
  // Lines 2 to 11 of the data file.
  std::vector<std::string> Entries() {
    std::vector<std::string> lines = SplitLines(Get("CORVANT.BUL"));
    EXPECT_EQ(lines.size(), 11u);
    // EXPECT rather than ASSERT is used above, since ASSERT cannot leave a function that returns a
    // value. The check here keeps begin() + 1 valid when the file gave no lines.
    if (lines.empty()) return {};
    return std::vector<std::string>(lines.begin() + 1, lines.end());
  }
  void Update(const std::string& name, int32_t score) { UpdateTopTen(fake.door, name, score); }

  FakeDoor fake;
};

// Sorted by falling score, with Bravo and Charlie tied at 800 so that the merge cases can show
// where an equal score lands. The blank before a number is the place of a minus sign.
const std::vector<std::string> kSample = {
    " 900 ,Alpha",   " 800 ,Bravo", " 800 ,Charlie", " 700 ,Delta", " 600 ,Echo",
    " 500 ,Foxtrot", " 400 ,Golf",  " 300 ,Hotel",   " 200 ,India", " 100 ,Juliet",
};

TEST_F(TopTenTest, FirstCallCreatesTheListAndBothBulletins) {
  Update("VELVET ROSE", 52000);
  // The name arrives in capitals and is stored with only its initials large. Free places are
  // filled with NO NAME and 0, so the file has its eleven lines from the first call on.
  EXPECT_EQ(
      Get("CORVANT.BUL"),
      "CORVANT.BLT\r\n 52000 ,Velvet Rose\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n"
      " 0 ,NO NAME\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n 0 ,NO NAME\r\n");
  EXPECT_EQ(Get("CORVANT.BLT"),
            "                            Corvanta! Top Ten Scores\r\n"
            "                      Last updated on 12-22-2026 at 12:00\r\n"
            "===============================================================================\r\n"
            "           1. Velvet Rose                                    52000\r\n"
            "           2. NO NAME                                            0\r\n"
            "           3. NO NAME                                            0\r\n"
            "           4. NO NAME                                            0\r\n"
            "           5. NO NAME                                            0\r\n"
            "           6. NO NAME                                            0\r\n"
            "           7. NO NAME                                            0\r\n"
            "           8. NO NAME                                            0\r\n"
            "           9. NO NAME                                            0\r\n"
            "          10. NO NAME                                            0\r\n"
            "===============================================================================\r\n");
  // The rule is 79 bytes of 0xCD, the double line of the PC character set, written in pieces of
  // 27, 27 and 25. The size check below guards this constant itself, so that a miscounted literal
  // is not taken for a wrong bulletin.
  const std::string rule =
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCD\xCD"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
      "\xCD\xCD"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD";
  ASSERT_EQ(rule.size(), 79u);
  // The colour bulletin moves the cursor instead of sending blanks. Name and move fill 45 columns
  // together, 11 + 34 for Velvet Rose and 7 + 38 for NO NAME, so the scores line up. Rank 10 has
  // one digit more and therefore starts after a move of 10 instead of 11.
  EXPECT_EQ(Visible(Get("CORVANTG.BLT")),
            Visible("\x1b[1;37;40m\x1b[28CCorvanta! Top Ten Scores\r\n"
                    "\x1b[1;32;40m\x1b[22CLast updated on 12-22-2026 at 12:00\r\n"
                    "\x1b[1;33;40m" +
                    rule +
                    "\r\n"
                    "\x1b[1;31;40m\x1b[11C 1. Velvet Rose\x1b[1;31;40m\x1b[34C     52000\r\n"
                    "\x1b[1;36;40m\x1b[11C 2. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 3. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 4. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 5. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 6. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 7. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 8. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[11C 9. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;36;40m\x1b[10C 10. NO NAME\x1b[1;36;40m\x1b[38C         0\r\n"
                    "\x1b[1;33;40m" +
                    rule + "\r\n"));
}

TEST_F(TopTenTest, ZeroScoreOnlyRefreshesTheBulletins) {
  PutList(kSample);
  // An hour and seven minutes after the fake clock's 12:00 gives the 13:07 expected below. No
  // bulletin exists yet in this directory, so both are written even though the list stays the
  // same.
  fake.clock.Advance(3600 + 7 * 60);
  Update("Nobody", 0);
  EXPECT_EQ(Entries(), kSample);
  EXPECT_NE(Get("CORVANT.BLT").find("Last updated on 12-22-2026 at 13:07\r\n"), std::string::npos);
}

// The file's identity: a whole rewrite renames a new file over the old one.
ino_t InodeOf(const char* name) {
  struct stat info {};
  // A file that is not there gives 0.
  return ::stat(name, &info) == 0 ? info.st_ino : 0;
}

// A score that changes nothing rewrites nothing, whatever the time; a change rewrites all three
// files; the daily refresh renews the bulletins' date line.
TEST_F(TopTenTest, FilesAreRewrittenOnlyWhenTheListChanged) {
  PutList(kSample);
  Update("Alpha", 900);  // the bulletins did not exist yet
  // Taken after the first update, which created the bulletins, so that later numbers can be
  // compared with those of existing files.
  const ino_t data = InodeOf("CORVANT.BUL"), plain = InodeOf("CORVANT.BLT"), ansi = InodeOf("CORVANTG.BLT");
  // Moving the clock makes an unwanted rewrite visible in the date line too: it would read 13:00
  // instead of 12:00.
  fake.clock.Advance(3600);
  // The same player with the same score; the different capitals must not count as a change.
  Update("ALPHA", 900);
  Update("Zulu", 100);  // no better than rank 10: stays out
  EXPECT_EQ(InodeOf("CORVANT.BUL"), data);
  EXPECT_EQ(InodeOf("CORVANT.BLT"), plain);
  EXPECT_EQ(InodeOf("CORVANTG.BLT"), ansi);
  EXPECT_NE(Get("CORVANT.BLT").find("Last updated on 12-22-2026 at 12:00\r\n"), std::string::npos);

  // The refresh writes both bulletins with the new time but leaves the data file itself untouched.
  RefreshTopTenBulletins(fake.door);
  EXPECT_EQ(InodeOf("CORVANT.BUL"), data);
  EXPECT_NE(Get("CORVANT.BLT").find("Last updated on 12-22-2026 at 13:00\r\n"), std::string::npos);
  EXPECT_NE(Get("CORVANTG.BLT").find("Last updated on 12-22-2026 at 13:00\r\n"), std::string::npos);

  // Juliet climbs from 100 to 1000, a real change, so the data file is replaced and the bulletin
  // follows.
  Update("Juliet", 1000);
  EXPECT_NE(InodeOf("CORVANT.BUL"), data);
  EXPECT_EQ(Entries()[0], " 1000 ,Juliet");
  EXPECT_NE(Get("CORVANT.BLT").find("1. Juliet"), std::string::npos);
}

TEST_F(TopTenTest, TheDailyRefreshLeavesAPlayerCalledNobodyAlone) {
  std::vector<std::string> entries = kSample;
  // A listed player's score is replaced even by a lower one, as MergeRules shows. A refresh done
  // by merging a score of 0 for this name would therefore sink the entry from 900 to the last
  // place.
  entries[0] = " 900 ,Nobody";
  PutList(entries);
  RefreshTopTenBulletins(fake.door);
  EXPECT_EQ(Entries(), entries);
  EXPECT_NE(Get("CORVANT.BLT").find("1. Nobody"), std::string::npos);
}

TEST_F(TopTenTest, MergeRules) {
  struct Case {
    const char* what;
    const char* name;
    int32_t score;
    std::vector<std::string> expected;
  };
  // A listed player's score is replaced whether it rises or falls, while a new name must beat rank
  // 10. Equal scores keep the order they had: Alpha falling to 800 stays above Bravo, and Delta
  // rising to 800 stays below Charlie. In the second case 301 goes in above Hotel's 300 and pushes
  // Juliet off the list.
  const Case cases[] = {
      {"equal to rank 10 stays out", "KILO", 100, kSample},
      {"one more point enters and is sorted into place",
       "KILO LIMA",
       301,
       {" 900 ,Alpha", " 800 ,Bravo", " 800 ,Charlie", " 700 ,Delta", " 600 ,Echo", " 500 ,Foxtrot",
        " 400 ,Golf", " 301 ,Kilo Lima", " 300 ,Hotel", " 200 ,India"}},
      {"a listed player's lower score moves down",
       "ALPHA",
       750,
       {" 800 ,Bravo", " 800 ,Charlie", " 750 ,Alpha", " 700 ,Delta", " 600 ,Echo", " 500 ,Foxtrot",
        " 400 ,Golf", " 300 ,Hotel", " 200 ,India", " 100 ,Juliet"}},
      {"falling to an equal score keeps the higher place",
       "ALPHA",
       800,
       {" 800 ,Alpha", " 800 ,Bravo", " 800 ,Charlie", " 700 ,Delta", " 600 ,Echo", " 500 ,Foxtrot",
        " 400 ,Golf", " 300 ,Hotel", " 200 ,India", " 100 ,Juliet"}},
      {"rising to an equal score keeps the lower place",
       "DELTA",
       800,
       {" 900 ,Alpha", " 800 ,Bravo", " 800 ,Charlie", " 800 ,Delta", " 600 ,Echo", " 500 ,Foxtrot",
        " 400 ,Golf", " 300 ,Hotel", " 200 ,India", " 100 ,Juliet"}},
      {"a score that falls to 0 stays listed",
       "golf",
       0,
       {" 900 ,Alpha", " 800 ,Bravo", " 800 ,Charlie", " 700 ,Delta", " 600 ,Echo", " 500 ,Foxtrot",
        " 300 ,Hotel", " 200 ,India", " 100 ,Juliet", " 0 ,Golf"}},
      {"case-blind match keeps the stored name and may rise",
       "JULIET",
       850,
       {" 900 ,Alpha", " 850 ,Juliet", " 800 ,Bravo", " 800 ,Charlie", " 700 ,Delta", " 600 ,Echo",
        " 500 ,Foxtrot", " 400 ,Golf", " 300 ,Hotel", " 200 ,India"}},
      {"negative scores",
       "DELTA",
       -50,
       {" 900 ,Alpha", " 800 ,Bravo", " 800 ,Charlie", " 600 ,Echo", " 500 ,Foxtrot", " 400 ,Golf",
        " 300 ,Hotel", " 200 ,India", " 100 ,Juliet", "-50 ,Delta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the sample again, since the update before it may have rewritten the
    // file.
    PutList(kSample);
    Update(c.name, c.score);
    EXPECT_EQ(Entries(), c.expected);
  }
}

TEST_F(TopTenTest, ReadsEntriesAsWrittenByHandOrDamaged) {
  // Blanks inside a number are skipped, so 1 000 reads as 1000, and 2.6 is rounded to 3. A line
  // without a comma becomes score 0 with an empty name, while blanks around a name are kept.
  PutList({"1 000,Alpha", "  2.6 , Bravo ", "no comma here", "7,", "0,NO NAME", "0,NO NAME", "0,NO NAME",
           "0,NO NAME", "0,NO NAME", "0,NO NAME"});
  Update("Nobody", 0);
  // The repaired lines are sorted as well: 7 moves above 3, and the nameless 0 stays ahead of the
  // NO NAME entries because it stood before them.
  EXPECT_EQ(Entries(), (std::vector<std::string>{" 1000 ,Alpha", " 7 ,", " 3 , Bravo ", " 0 ,", " 0 ,NO NAME",
                                                 " 0 ,NO NAME", " 0 ,NO NAME", " 0 ,NO NAME", " 0 ,NO NAME",
                                                 " 0 ,NO NAME"}));
}

TEST_F(TopTenTest, ShortFileIsStartedAfresh) {
  Put("corvant.bul", "CORV\r\n");
  Update("VELVET ROSE", 10);
  // The lower-case file is gone and the list stands under its name in capitals. No copy with the
  // ending .damaged is kept here, unlike for the longer lists in
  // ADamagedListIsKeptAsideAndRebuiltFromThePlayers.
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"CORVANT.BLT", "CORVANT.BUL", "CORVANTG.BLT", "corvant.bul.lck"}));
  EXPECT_EQ(Entries().front(), " 10 ,Velvet Rose");
}

TEST_F(TopTenTest, BulletinPathFromTheFirstLine) {
  std::filesystem::create_directory("bull");
  Put("bull/TOPTEN.BLT", "old");
  Put("CORVANT.BUL",
      "bull\\topten.blt\r\n0,A\r\n0,B\r\n0,C\r\n0,D\r\n0,E\r\n0,F\r\n0,G\r\n0,H\r\n0,I\r\n0,J\r\n");
  Update("VELVET ROSE", 5);
  EXPECT_NE(Get("bull/TOPTEN.BLT").find(" 1. Velvet Rose"), std::string::npos);
  EXPECT_NE(Get("bull/toptenG.blt").find(" 1. Velvet Rose"), std::string::npos);
  EXPECT_EQ(SplitLines(Get("CORVANT.BUL")).front(), "bull\\topten.blt");
  EXPECT_FALSE(FileExists("CORVANT.BLT"));
}

// The failure names the file; the visit's error handling tells the caller and the log.
TEST_F(TopTenTest, AnUnwritableBulletinPathFailsNamingTheFile) {
  const std::string list =
      "nodir/x.blt\r\n0,A\r\n0,B\r\n0,C\r\n0,D\r\n0,E\r\n0,F\r\n0,G\r\n0,H\r\n0,I\r\n0,J\r\n";
  Put("CORVANT.BUL", list);
  try {
    Update("VELVET ROSE", 5);
    // Reached when no exception was thrown; without it the test would pass silently.
    ADD_FAILURE() << "the update went through";
  } catch (const FileError& e) {
    EXPECT_EQ(e.code, 53);
    EXPECT_NE(std::string(e.what()).find("nodir/x.blt"), std::string::npos) << e.what();
  }
  // A bulletin that cannot be written also keeps the score out of the data file, which stays byte
  // for byte as it was.
  EXPECT_EQ(Get("CORVANT.BUL"), list);
}

TEST_F(TopTenTest, ADamagedListIsKeptAsideAndRebuiltFromThePlayers) {
  // GONE is listed with number 3 but gets no player record below, so the rebuilt list must leave
  // it out.
  Put("message.fil", "\"ROSIE\",1\r\n\"IRON JACK\",2\r\n\"GONE\",3\r\n");
  PlayerRecord rosie = NewPlayerRecord("ROSIE", "VELVET ROSE", "Hi", "12-22-2026", 25, 5, 4);
  PlayerRecord jack = NewPlayerRecord("IRON JACK", "JOHN DOE", "Hi", "12-22-2026", 25, 5, 4);
  // The higher level lifts Iron Jack to 17000 against Rosie's 7000, so the rebuilt list has to be
  // sorted by score and cannot just follow message.fil.
  jack.Level = 3;
  SavePlayerRecord(1, rosie);
  SavePlayerRecord(2, jack);
  const std::string entries = "0,A\r\n0,B\r\n0,C\r\n0,D\r\n0,E\r\n0,F\r\n0,G\r\n0,H\r\n0,I\r\n0,J\r\n";
  struct Case {
    const char* what;
    std::string list;
    const char* logged;
  } cases[] = {
      {"fewer than eleven lines", "CORVANT.BLT\r\n 900 ,Alpha\r\n0,NO NAME\r\n",
       "Game file error: CORVANT.BUL line 4: a line is missing"},
      {"an empty bulletin path", "\r\n" + entries, "Game file error: CORVANT.BUL line 1: no bulletin path"},
      // A power cut's lost blocks: the NULs must not become the bulletin's name.
      {"NUL bytes for a bulletin path", std::string(12, '\0') + "\r\n" + entries,
       "Game file error: CORVANT.BUL line 1: no bulletin path"},
      {"nothing but NUL bytes", std::string(300, '\0'),
       "Game file error: CORVANT.BUL line 2: a line is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("CORVANT.BUL", c.list);
    Update("VELVET ROSE", 5);
    // The copy kept aside holds the damaged lines unchanged, NUL bytes included.
    EXPECT_EQ(SplitLines(Get("CORVANT.BUL.damaged")), SplitLines(c.list));
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0], " 17000 ,Iron Jack");
    EXPECT_EQ(entries[1], " 7000 ,Rosie");
    // The name given with the update, VELVET ROSE, is Rosie's second name in her record. The
    // rebuild lists players by the first one, so the update adds an entry of its own with 5
    // points.
    EXPECT_EQ(entries[2], " 5 ,Velvet Rose");
    EXPECT_EQ(entries[3], " 0 ,NO NAME");
    EXPECT_EQ(SplitLines(Get("CORVANT.BUL")).front(), "CORVANT.BLT");
    EXPECT_NE(Get("corvant.log").find(c.logged), std::string::npos) << Get("corvant.log");
    EXPECT_EQ(Get("QUORVEX.ERR"), "<missing>");
  }
}

TEST(TopTenPath, AnsiBulletinPath) {
  // G goes before the extension. An eight-character name gives up its last letter for it, so
  // TOPTENXX.BLT becomes TOPTENXG.BLT, but a longer name with an extension just grows. Without an
  // extension the name is cut to seven letters first: TOPTENLIST becomes TOPTENLG. A dot in a
  // folder name starts no extension, and both kinds of slash part folders.
  const std::pair<const char*, const char*> cases[] = {
      {"CORVANT.BLT", "CORVANTG.BLT"},
      {"C:\\BBS\\BULL\\TOPTEN.BLT", "C:\\BBS\\BULL\\TOPTENG.BLT"},
      {"TOPTENXX.BLT", "TOPTENXG.BLT"},
      {"/srv/bbs/bull/top.blt", "/srv/bbs/bull/topG.blt"},
      {"bull.d\\TOPTEN", "bull.d\\TOPTENG"},
      {"SEVENCH", "SEVENCHG"},
      {"EIGHTCHR", "EIGHTCHG"},
      {"MUCHLONGERNAME", "MUCHLONG"},
      {"TOPTENLIST", "TOPTENLG"},
      {"MUCHLONGERNAME.TXT", "MUCHLONGERNAMEG.TXT"},
      {"a\\b/c.d", "a\\b/cG.d"},
  };
  for (const auto& [plain, ansi] : cases) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(AnsiBulletinPath(plain), ansi);
  }
}

}  // namespace
}  // namespace corvanta::testing
