// Crash safety, in the manner of SQLite's tests: a visit is run with its Nth file-changing
// step failing (a full disk) or the process ending there (a kill), for one step after
// another; after each, the next visit plays and the game's files agree with each other.
// CI takes every third step; CORVANT_FAULT_SWEEP=1 (bench/fault-sweep.sh) takes every one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "actions/actions.h"
#include "core/game.h"
#include "core/main_menu.h"
#include "core/records/game_files.h"
#include "core/records/player_record.h"
#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "door/text.h"
#include "in_temp_dir.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeClock;
using testing::FakeDoor;

constexpr MenuEntry kMenu[] = {{'C', CovertActions}, {'F', FindGirls}, {'G', HireThugs},
                               {'Q', Quit},          {'R', Redraw},    {'W', GirlsList}};
const ClockTime kToday{2026, 12, 22, 12, 0, 0};

// A new player's keys: the title, the introduction, the alias, the phrase and its pause.
std::string NewPlayerKeys(const std::string& alias) { return "\ry" + alias + "\rphrase\r\r"; }
// Quitting from the main menu and saying no to the top ten.
const std::string kQuit = "qn";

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
    Put("recnum.rec", "0\r\n");
    Put("players.rec", "\"BULLSHIT\",0\r\n");
    Put("palias.rec", "BULLSHIT\r\n");
    Put("wnames.dat", "Candy\r\nAmber\r\nRuby\r\n");
  }

  // One visit of the caller `name`, typing `keys`; the visit ends however it ends.
  static void PlayVisit(const std::string& name, const std::string& keys, ClockTime when = kToday) {
    FakeDoor fake;
    fake.clock = FakeClock(when);
    fake.door.state.CommandLine = "LOCAL";
    fake.door.state.LocalDisplay = false;
    fake.console.lines = {name};
    fake.transport.Type(keys);
    Random rng;
    Visit visit(fake.door, rng);
    try {
      StartVisit(visit);
      Login(visit);
      MainMenu(visit, kMenu);
    } catch (const DoorExit&) {
    } catch (const std::exception&) {
      // A failed file operation ends the visit as the game's error report would.
    }
  }

  // Run `scenario` with a fault of `kind` at file-changing step `step`; true when the fault
  // struck (the scenario has that many steps).
  static bool RunWithFault(FileFault kind, long step, const std::function<void()>& scenario) {
    if (kind == FileFault::kFail) {
      InjectFileFault(kind, step);
      scenario();
      const bool struck = FileStepsTaken() >= step;
      InjectFileFault(kind, 0);
      return struck;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      InjectFileFault(kind, step);
      scenario();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the visit crashed at step " << step;
    return WIFEXITED(status) && WEXITSTATUS(status) == kFaultDeathStatus;
  }

  // Every step of `scenario` in turn (a sample in CI), each from a game set up by `setup`
  // and followed by `check`, which plays the next visit and looks at the files.
  void Walk(const std::function<void()>& setup, const std::function<void()>& scenario,
            const std::function<void()>& check) {
    const long stride = std::getenv("CORVANT_FAULT_SWEEP") != nullptr ? 1 : 3;
    for (FileFault kind : {FileFault::kDie, FileFault::kFail}) {
      for (long step = kind == FileFault::kDie ? 1 : 2;; step += stride) {
        SCOPED_TRACE(std::string(kind == FileFault::kDie ? "killed" : "failed") + " at step " +
                     std::to_string(step));
        for (const std::string& name : Names()) std::filesystem::remove_all(name);
        FreshGame();
        setup();
        const bool struck = RunWithFault(kind, step, scenario);
        check();
        if (::testing::Test::HasFailure() || !struck) break;
        ++steps_walked;
      }
    }
    EXPECT_GT(steps_walked, 2);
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

  int steps_walked = 0;
};

TEST_F(FaultWalk, CreatingAPlayerLeavesNoTraceOrTheWholePlayer) {
  Walk([] { Create("JOHN DOE", "JACK"); }, [] { PlayVisit("VELVET ROSE", NewPlayerKeys("ROSIE") + kQuit); },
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

}  // namespace
}  // namespace corvanta
