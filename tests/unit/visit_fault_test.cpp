// Crash safety, in the manner of SQLite's tests: a visit is run with its Nth file-changing
// step failing (a full disk or a failing disk, once or from then on) or the process ending
// before or after it (a kill), for one step after another; after each, the next visit plays
// and the game's files agree with each other. CI takes every third step;
// CORVANT_FAULT_SWEEP=1 (bench/fault-sweep.sh) takes every one and prints the totals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "actions/actions.h"
#include "core/records/game_files.h"
#include "core/records/old_player_files.h"
#include "core/records/player_generation.h"
#include "core/records/player_record.h"
#include "core/records/value_line.h"
#include "core/visit/game.h"
#include "core/visit/main_menu.h"
#include "door/system/file_layer.h"
#include "door/text/number_text.h"
#include "door/text/text.h"
#include "fault_walk.h"
#include "in_temp_dir.h"
#include "reset_game_fixture.h"
#include "services_fixture.h"
#include "support/fakes.h"
#include "utility/sysop_utility.h"

namespace corvanta {
namespace {

using testing::FakeClock;
using testing::FakeDoor;

constexpr MenuEntry kMenu[] = {{'C', CovertActions}, {'F', FindGirls}, {'G', HireThugs}, {'N', WorkNight},
                               {'Q', Quit},          {'R', Redraw},    {'W', GirlsList}};
const ClockTime kToday{2026, 12, 22, 12, 0, 0};

// A new player's keys: the title, the introduction, the alias, the phrase and its pause.
std::string NewPlayerKeys(const std::string& alias) { return "\ry" + alias + "\rphrase\r\r"; }
// Quitting from the main menu and saying no to the top ten.
const std::string kQuit = "qn";

using testing::FaultKind;
using testing::kFaultKinds;

// Steps walked by operation and kind of fault over the whole run (printed by the full sweep).
std::map<std::string, std::map<std::string, int>> steps_walked_by;

class FaultWalk : public testing::InTempDir {
 protected:
  // The files of a game the sysop utility has just set up.
  void FreshGame() {
    Put("sysop.cfg",
        "25\r\nbull\\colour.ans\r\nbull\\mono.asc\r\n9\r\n999\r\nY\r\nN\r\nN\r\nY\r\n4\r\n11\r\n");
    Put("corvant.hsc", "\"NOBODY\",0,\"12-01-2026\"\r\n");
    Put("corvant.mon", "\"Nobody\",0\r\n");
    Put("maint.dat", "\"12-22-2026\"\r\n12\r\n");
    Put("payoff.dat", "1000\r\n");
    Put("today.dat", "JANE DOE\r\n");
    testing::PutResetIndexFiles();
    Put("wnames.dat", "Candy\r\nAmber\r\nRuby\r\n");
  }

  // One visit of the caller `name`, typing `keys`; the visit ends however it ends. Steady
  // draws (every RND 0) make a covert action's outcome known: the vault's combination is 0.
  static void PlayVisit(const std::string& name, const std::string& keys, ClockTime when = kToday,
                        bool steady_draws = false, const std::function<void()>& logged_in = nullptr) {
    FakeDoor fake;
    fake.clock = FakeClock(when);
    fake.door.state.CommandLine = "LOCAL";
    fake.door.state.LocalDisplay = false;
    fake.console.lines = {name};
    fake.transport.Type(keys);
    Random clock_seeded;
    testing::ScriptedRandom steady;
    Visit visit(fake.door, steady_draws ? steady : clock_seeded);
    try {
      StartVisit(visit);
      Login(visit);
      if (logged_in) logged_in();
      MainMenu(visit, kMenu);
    } catch (const DoorExit&) {
    } catch (const std::exception&) {
      // A failed file operation ends the visit as the game's error report would.
    }
  }

  // Every step of `scenario` in turn (a sample in CI), each from a game set up by `setup`
  // and followed by `check`, which plays the next visit and looks at the files.
  void Walk(const std::string& operation, const std::function<void()>& setup,
            const std::function<void()>& scenario, const std::function<void()>& check) {
    int walked = 0;
    testing::ForEveryFault(
        [&](const FaultKind& kind, long step) {
          for (const std::string& name : Names()) std::filesystem::remove_all(name);
          FreshGame();
          setup();
          const bool struck = testing::RunWithFault(kind, step, scenario);
          check();
          if (struck && !::testing::Test::HasFailure()) {
            ++walked;
            ++steps_walked_by[operation][kind.name];
          }
          return struck;
        },
        std::getenv("CORVANT_FAULT_SWEEP") != nullptr ? 1 : 3);
    EXPECT_GT(walked, 2) << operation;
  }

  // Change a record on disk directly, as a month of play would have left it.
  static void Edit(int record_number, const std::function<void(PlayerRecord&)>& change) {
    PlayerRecord r = LoadPlayerRecord(record_number);
    change(r);
    SavePlayerRecord(record_number, r);
  }
  // Occurrences of `piece` in a file.
  static int Count(const std::string& file, const std::string& piece) {
    const std::string text = Get(file);
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
  }
  // A house's girls by slot ("1:Candy 2:Amber*", * for a diseased one) and its open slots.
  static std::string Girls(const PlayerRecord& r) {
    std::string text;
    for (size_t i = 0; i < r.Girls.size(); ++i) {
      if (r.Girls[i].IsEmpty()) continue;
      text += std::to_string(i + 1) + ":" + r.Girls[i].GirlName +
              (r.Girls[i].GirlDiseased == "Y" ? "*" : "") + " ";
    }
    return text + "open " + NumberText(r.OpenSlots);
  }

  // Every player numbered up to recnum.rec is whole: his record, his line in each of the
  // three indexes; no index names anyone else, and no alias is taken twice.
  static std::map<int, PlayerRecord> ExpectGameFilesAgree() {
    std::map<int, PlayerRecord> players;
    const int highest = NextRecordNumber() - 1;
    std::map<int, std::string> real_names, directory;
    ValueReader index = ValueReader::FromFile("players.rec");
    while (!index.AtEnd()) {
      const std::string name = index.Text();
      const int number = static_cast<int>(index.Number());
      if (number == 0) continue;
      EXPECT_TRUE(real_names.emplace(number, name).second) << "players.rec names " << number << " twice";
    }
    ValueReader listed = ValueReader::FromFile("message.fil");
    while (FileExists("message.fil") && !listed.AtEnd()) {
      const std::string alias = listed.Text();
      directory.emplace(static_cast<int>(listed.Number()), alias);
    }
    std::multiset<std::string> aliases;
    for (const std::string& line : ReadLines("palias.rec").value_or(std::vector<std::string>{})) {
      if (line != "BULLSHIT") aliases.insert(Upper(line));
    }
    for (int n = 1; n <= highest; ++n) {
      SCOPED_TRACE(n);
      const PlayerRecord record = LoadPlayerRecord(n);
      EXPECT_EQ(real_names[n], record.RealName);
      EXPECT_EQ(directory[n], record.Alias);
      EXPECT_EQ(aliases.count(Upper(record.Alias)), 1u);
      players.emplace(n, record);
    }
    EXPECT_EQ(real_names.size(), players.size());
    EXPECT_EQ(directory.size(), players.size());
    EXPECT_EQ(aliases.size(), players.size());
    EXPECT_FALSE(FileExists(RecordFileName(highest + 1)));
    return players;
  }

  // A player created by a whole visit.
  static void Create(const std::string& name, const std::string& alias) {
    PlayVisit(name, NewPlayerKeys(alias) + kQuit);
  }
};

TEST_F(FaultWalk, CreatingAPlayerLeavesNoTraceOrTheWholePlayer) {
  Walk(
      "creation", [] { Create("JOHN DOE", "JACK"); },
      [] { PlayVisit("VELVET ROSE", NewPlayerKeys("ROSIE") + kQuit); },
      [] {
        // Another caller asks for the same alias, and takes another one if it is taken.
        PlayVisit("DORA SMITH", "\ryROSIE\rDORA\rphrase\r\r" + kQuit);
        const std::map<int, PlayerRecord> players = ExpectGameFilesAgree();
        std::set<std::string> callers;
        for (const auto& [n, record] : players) callers.insert(record.RealName);
        EXPECT_TRUE(callers.count("JOHN DOE"));
        EXPECT_TRUE(callers.count("DORA SMITH"));
      });
}

TEST_F(FaultWalk, AQuitLeavesARecordAndATopTenThatPlayOn) {
  Walk(
      "quit",
      [] {
        Create("VELVET ROSE", "ROSIE");
        // Her first visit of a new day: the allowances are refilled and written.
        PlayerRecord r = LoadPlayerRecord(1);
        r.LastPlayed = "12-21-2026";
        SavePlayerRecord(1, r);
      },
      [] { PlayVisit("VELVET ROSE", "\r" + kQuit); },
      [] {
        PlayVisit("VELVET ROSE", "\r" + kQuit);
        const std::map<int, PlayerRecord> players = ExpectGameFilesAgree();
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players.at(1).LastPlayed, "12-22-2026");
        EXPECT_NE(Get("CORVANT.BUL").find(" 7000 ,Rosie"), std::string::npos);
        EXPECT_EQ(Get("CORVANT.BUL.damaged"), "<missing>");
      });
}

TEST_F(FaultWalk, ACovertStealNeverCopiesAGirl) {
  Walk(
      "steal (clock-seeded)",
      [] {
        PlayVisit("VELVET ROSE", NewPlayerKeys("ROSIE") + "flkm" + kQuit);  // she hires a girl
        PlayVisit("JOHN DOE", NewPlayerKeys("JACK") + "gbbm" + kQuit);      // he hires two thugs
      },
      [] { PlayVisit("JOHN DOE", "\rc2ROSIE\r1\r\rm" + kQuit); },
      [] {
        PlayVisit("JOHN DOE", "\r" + kQuit);
        PlayVisit("VELVET ROSE", "\r" + kQuit);
        const std::map<int, PlayerRecord> players = ExpectGameFilesAgree();
        ASSERT_EQ(players.size(), 2u);
        const float girls = 20 - players.at(1).OpenSlots - players.at(2).OpenSlots;
        EXPECT_LE(girls, 1) << "a girl in two houses";
        EXPECT_GE(players.at(2).CovertLeft, 3);
      });
}

TEST_F(FaultWalk, TheMonthResetIsDoneExactlyOnce) {
  const ClockTime first_of_month{2027, 1, 1, 12, 0, 0};
  Walk(
      "month reset",
      [] {
        Create("VELVET ROSE", "ROSIE");
        Create("JOHN DOE", "JACK");
        Put("maint.dat", "\"12-31-2026\"\r\n12\r\n");
      },
      [&] { PlayVisit("JANE ROE", "", first_of_month); },
      [&] {
        PlayVisit("DORA SMITH", NewPlayerKeys("DORA") + kQuit, first_of_month);
        EXPECT_EQ(Get("maint.dat"), "\"01-01-2027\"\r\n1\r\n");
        EXPECT_EQ(Get("corvant.mon"), "\"Rosie\",7000\r\n");
        // A later visit the same day wipes nobody: the month was reset once.
        PlayVisit("DORA SMITH", "\r" + kQuit, first_of_month);
        const std::map<int, PlayerRecord> players = ExpectGameFilesAgree();
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players.begin()->second.Alias, "DORA");
        for (const std::string& name : Names()) {
          EXPECT_FALSE(name.starts_with("2.") && !name.ends_with(".lck")) << name << " outlived the reset";
        }
      });
}

// The ended month's files are cleared in the background after the reset, while the new month
// has begun: cut short anywhere, the clearing is done by a later visit and never touches a
// new player, even one who took a number an ended player's files still had.
TEST_F(FaultWalk, ClearingAnEndedMonthsFilesSparesTheNewMonth) {
  Walk(
      "clearing old files",
      [] {
        Create("VELVET ROSE", "ROSIE");
        Create("JOHN DOE", "JACK");
        Create("DORA SMITH", "DORA");
        WipePlayers();
        // Number 1 again, made before the clearing ran.
        ASSERT_TRUE(CreatePlayer(NewPlayerRecord("JACK", "JOHN DOE", "phrase", "12-22-2026", 25, 9, 11),
                                 "12-22-2026"));
      },
      [] { StartClearingOldPlayerFiles(); },
      [] {
        PlayVisit("JOHN DOE", "\r" + kQuit);
        const std::map<int, PlayerRecord> players = ExpectGameFilesAgree();
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players.at(1).RealName, "JOHN DOE");
        EXPECT_EQ(Get("1.MSG").substr(0, 22), "Message file opened on");
        for (const std::string& name : Names()) {
          EXPECT_FALSE((name.starts_with("2.") || name.starts_with("3.")) && !name.ends_with(".lck"))
              << name << " outlived the clearing";
        }
        EXPECT_FALSE(ReadPlayerGeneration().old_files_left);
      });
}

// The covert actions of JACK (record 2, three thugs) on ROSIE (record 1: two girls, $5,000,
// a house of level 3), each walked over every step: what the action changes in both houses
// and ROSIE's notices of it stand together as before the action or as after it, never
// between (for a fight also as after its payment and after its thugs' losses).
TEST_F(FaultWalk, EveryCovertActionIsAllOrNothing) {
  using Ledger = std::function<std::string(const PlayerRecord& jack, const PlayerRecord& rosie)>;
  struct Operation {
    const char* name;
    std::string keys;
    float rosie_thugs;
    Ledger ledger;
    std::vector<std::string> states;  // before, then each change in turn
  } operations[] = {
      {"steal",
       "c2ROSIE\r1\r\r",
       0,
       [](const PlayerRecord& jack, const PlayerRecord& rosie) {
         return Girls(jack) + " / " + Girls(rosie) + " / " + std::to_string(Count("1.MSG", "stole a whore"));
       },
       {"open  10 / 1:Candy 2:Amber open  8 / 0", "1:Candy open  9 / 2:Amber open  9 / 1"}},
      {"vault",
       "c1ROSIE\r0\r\r",
       0,
       [](const PlayerRecord& jack, const PlayerRecord& rosie) {
         return MoneyText(jack.Cash) + MoneyText(rosie.Cash) +
                std::to_string(Count("1.MSG", "dollars from you"));
       },
       {"$              2,000$              5,0000", "$              7,000$                  01"}},
      {"pillage",
       "c4ROSIE\r\r",
       0,
       [](const PlayerRecord&, const PlayerRecord& rosie) {
         return Girls(rosie) + " / " + std::to_string(Count("1.MSG", "pillaged your women"));
       },
       {"1:Candy 2:Amber open  8 / 0", "1:Candy* 2:Amber* open  8 / 1"}},
      {"destroy",
       "c3ROSIE\r\r",
       0,
       [](const PlayerRecord&, const PlayerRecord& rosie) {
         return NumberText(rosie.Level) + " / " + std::to_string(Count("1.MSG", "level from your house"));
       },
       {" 3 / 0", " 2 / 1"}},
      {"fight, then spy",
       "c5ROSIE\raa\r\r",
       1,
       [](const PlayerRecord& jack, const PlayerRecord& rosie) {
         return NumberText(jack.Thugs) + NumberText(jack.CovertLeft) + NumberText(rosie.Thugs) + " / " +
                std::to_string(Count("1.MSG", "in a fight with JACK")) +
                std::to_string(Count("1.MSG", "spied"));
       },
       {" 3 4 1 / 00", " 3 3 1 / 10", " 2 3 0 / 10", " 2 3 0 / 11"}},
  };
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    std::map<std::string, int> seen;
    Walk(
        op.name,
        [&] {
          Create("VELVET ROSE", "ROSIE");
          Create("JOHN DOE", "JACK");
          Edit(1, [&](PlayerRecord& r) {
            r.Girls[0] = GirlSlot{"Candy", 7, "N", 40, Money::Dollars(300)};
            r.Girls[1] = GirlSlot{"Amber", 5, "N", 30, Money::Dollars(100)};
            r.OpenSlots = 8;
            r.Cash = Money::Dollars(5000);
            r.Level = 3;
            r.Thugs = op.rosie_thugs;
          });
          Edit(2, [](PlayerRecord& r) {
            r.Thugs = 3;
            r.CovertLeft = 4;
          });
        },
        [&] { PlayVisit("JOHN DOE", "\r" + op.keys + "m" + kQuit, kToday, true); },
        [&] {
          // The game plays on for both (the first visit finishes a change cut short), and
          // each house is whole.
          PlayVisit("JOHN DOE", "\r" + kQuit);
          PlayVisit("VELVET ROSE", "\r" + kQuit);
          EXPECT_EQ(ExpectGameFilesAgree().size(), 2u);
          EXPECT_FALSE(FileExists("changes.jnl"));
          const std::string state = op.ledger(LoadPlayerRecord(2), LoadPlayerRecord(1));
          EXPECT_NE(std::find(op.states.begin(), op.states.end(), state), op.states.end()) << state;
          ++seen[state];
        });
    // The walk reached both ends: faults before the action and after it.
    EXPECT_TRUE(seen.count(op.states.front()));
    EXPECT_TRUE(seen.count(op.states.back()));
  }
}

// The first visit of a day runs the maintenance once, whatever cut it short.
TEST_F(FaultWalk, TheDailyMaintenanceIsDoneOnce) {
  Walk(
      "daily maintenance", [] { Put("maint.dat", "\"12-21-2026\"\r\n12\r\n"); },
      [] { PlayVisit("JANE ROE", ""); },
      [] {
        PlayVisit("DORA SMITH", NewPlayerKeys("DORA") + kQuit);
        EXPECT_EQ(Get("maint.dat"), "\"12-22-2026\"\r\n12\r\n");
        const std::vector<std::string> visits = ReadLines("today.dat").value_or(std::vector<std::string>{});
        ASSERT_FALSE(visits.empty());
        EXPECT_EQ(visits.front(), "JOHN DOE");
        EXPECT_EQ(std::count(visits.begin(), visits.end(), "DORA SMITH"), 1);
        EXPECT_EQ(ValueReader::FromFile("condom.pri").Number() >= 5, true);
        EXPECT_EQ(ExpectGameFilesAgree().size(), 1u);
      });
}

// The utility's reset, cut short anywhere, leaves the old game whole or none of it once the
// next visit has played, and that visit plays.
TEST_F(FaultWalk, TheUtilitysResetLeavesAGameThatPlays) {
  int old_games = 0, new_games = 0;
  Walk(
      "utility's reset",
      [] {
        Create("VELVET ROSE", "ROSIE");
        Create("JOHN DOE", "JACK");
        Put("CORVANT.BUL", "CORVANT.BLT\r\n 7000 ,Rosie\r\n");
      },
      [] {
        testing::FakeConsole console;
        console.lines = {"1", "", "6"};
        FakeClock clock(kToday);
        SysopUtility(console, clock);
      },
      [&] {
        PlayVisit("DORA SMITH", NewPlayerKeys("DORA") + kQuit);
        PlayVisit("JOHN DOE", "\r" + kQuit);
        const std::map<int, PlayerRecord> players = ExpectGameFilesAgree();
        std::set<std::string> aliases;
        for (const auto& [n, record] : players) aliases.insert(record.Alias);
        if (aliases.count("ROSIE")) {
          ++old_games;
          EXPECT_EQ(aliases, (std::set<std::string>{"ROSIE", "JACK", "DORA"}));
        } else {
          ++new_games;
          // Only DORA, who came after the reset; JOHN DOE is a stranger now.
          EXPECT_EQ(aliases, (std::set<std::string>{"DORA"}));
          EXPECT_EQ(Get("corvant.mon"), "\"Nobody\",0\r\n");
          for (const std::string& name : Names()) {
            EXPECT_FALSE(name.starts_with("3.") && !name.ends_with(".lck")) << name << " outlived the reset";
          }
        }
        EXPECT_EQ(Get("maint.dat"), "\"12-22-2026\"\r\n12\r\n");
      });
  EXPECT_GT(old_games, 0);
  EXPECT_GT(new_games, 0);
}

// Three visits of the old month play on (nights worked, spies sent) while the first visit of
// the new month resets the game: nothing of theirs outlives the reset, and they are told
// their house is gone. CORVANT_RESET_RACE_ROUNDS (bench/reset-race.sh) sets the rounds.
TEST_F(FaultWalk, AMonthResetRacingThreeVisitsLeavesNoOrphans) {
  const char* asked = std::getenv("CORVANT_RESET_RACE_ROUNDS");
  const int rounds = asked != nullptr ? std::atoi(asked) : 8;
  const ClockTime first_of_month{2027, 1, 1, 12, 0, 0};
  std::string nights, spies;
  for (int i = 0; i < 30; ++i) nights += "n\r";
  for (int i = 0; i < 10; ++i) spies += "5JACK\r\r5DORA\r\r";
  const struct {
    const char* name;
    std::string keys;
  } callers[] = {{"VELVET ROSE", "\rc" + spies + "m" + nights + kQuit},
                 {"JOHN DOE", "\r" + nights + kQuit},
                 {"DORA SMITH", "\r" + nights + kQuit}};
  int orphans = 0, told_gone = 0;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const std::string& name : Names()) std::filesystem::remove_all(name);
    FreshGame();
    Create("VELVET ROSE", "ROSIE");
    Create("JOHN DOE", "JACK");
    Create("DORA SMITH", "DORA");
    for (int n = 1; n <= 3; ++n) {
      Edit(n, [&](PlayerRecord& r) {
        r.Girls[0] = GirlSlot{"Candy", 7, "N", 40, Money::Dollars(300)};
        r.OpenSlots = 9;
        r.DaysLeft = 100;
        r.Thugs = n == 1 ? 1 : 0;
        r.CovertLeft = 100;
      });
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::vector<pid_t> visits;
    for (const auto& caller : callers) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(ready[0]);
        PlayVisit(caller.name, caller.keys, kToday, false, [&] { (void)!::write(ready[1], "x", 1); });
        ::_exit(0);
      }
      visits.push_back(child);
    }
    ::close(ready[1]);
    // All three are playing before the new month's first visit starts.
    char byte = 0;
    for (size_t i = 0; i < visits.size(); ++i) ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    PlayVisit("JANE ROE", "", first_of_month);
    for (pid_t child : visits) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const std::string& name : Names()) {
      const bool player_file = name.ends_with(".REC") || name.ends_with(".MSG");
      if (player_file && name[0] >= '1' && name[0] <= '9') {
        ADD_FAILURE() << name << " outlived the reset";
        ++orphans;
      }
    }
    told_gone += Count("corvant.log", "no longer holds");
    EXPECT_EQ(Get("palias.rec"), "BULLSHIT\r\n");
    // The new month plays: a caller of the old one starts afresh with number 1.
    PlayVisit("JOHN DOE", NewPlayerKeys("JACK") + kQuit, first_of_month);
    const std::map<int, PlayerRecord> players = ExpectGameFilesAgree();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players.begin()->second.Alias, "JACK");
    if (::testing::Test::HasFailure()) break;
  }
  if (asked != nullptr) {
    std::printf("reset race: %d rounds, %d orphans, %d visits told their house was gone\n", rounds, orphans,
                told_gone);
  }
}

// The totals of a full sweep.
TEST(FaultWalkTotals, PrintedByTheFullSweep) {
  if (std::getenv("CORVANT_FAULT_SWEEP") == nullptr) GTEST_SKIP() << "only with CORVANT_FAULT_SWEEP";
  std::printf("fault walk: %-22s", "steps walked");
  for (const FaultKind& kind : kFaultKinds) std::printf(" | %s", kind.name);
  std::printf("\n");
  int total = 0;
  for (const auto& [operation, by_kind] : steps_walked_by) {
    std::printf("fault walk: %-22s", operation.c_str());
    for (const FaultKind& kind : kFaultKinds) {
      const auto found = by_kind.find(kind.name);
      const int steps = found == by_kind.end() ? 0 : found->second;
      std::printf(" | %*d", static_cast<int>(std::strlen(kind.name)), steps);
      total += steps;
    }
    std::printf("\n");
  }
  std::printf("fault walk: %d faulted runs in all, each followed by the next visits and a check\n", total);
}

}  // namespace
}  // namespace corvanta
