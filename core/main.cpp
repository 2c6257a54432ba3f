// corvant: the door program. The command line UTILITY starts the sysop's set-up menu;
// anything else is a visit, local or started by a BBS with a drop file.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "actions/actions.h"
#include "core/records/game_file_names.h"
#include "core/records/value_line.h"
#include "core/records/visit_log.h"
#include "core/visit/game.h"
#include "core/visit/game_errors.h"
#include "core/visit/main_menu.h"
#include "core/visit/start_up_checks.h"
#include "door/ending/error_report.h"
#include "door/start_up/command_line.h"
#include "door/start_up/door_init.h"
#include "door/system/directory_owner.h"
#include "door/system/file_layer.h"
#include "door/system/hangup_signals.h"
#include "door/transport/connection.h"
#include "door/transport/tty_console.h"
#include "utility/sysop_utility.h"

namespace corvanta {
namespace {

// Where the caller's keys lead; the menu line lists every key but A.
constexpr MenuEntry kMainMenu[] = {
    {'A', ChangePhrase}, {'B', BuyCondoms}, {'C', CovertActions}, {'D', Doctor},    {'F', FindGirls},
    {'G', HireThugs},    {'H', Help},       {'M', Messages},      {'N', WorkNight}, {'P', PayOff},
    {'Q', Quit},         {'R', Redraw},     {'S', StartOver},     {'T', TopTen},    {'U', Upgrade},
    {'V', HighScores},   {'W', GirlsList},  {'X', ToggleExpert},
};

constexpr int16_t kLocationGameRun = 220;

constexpr const char* kUsage =
    "usage: corvant CONFIG-FILE [LOCAL] [TELNET] [UTF8] [FD] [/n | *n | %IRQ%]\n"
    "       corvant LOCAL      a local visit by the sysop at this terminal\n"
    "       corvant RLOGIN     a door-server visit over rlogin (members.cfg)\n"
    "       corvant RLOGIN MEMBER=TAG  one through member TAG's own listener\n"
    "       corvant UTILITY    the sysop's set-up menu\n"
    "       corvant --help | -h | --version\n"
    "Run it in the game directory; CONFIG-FILE (corvant.cfg) names the BBS's drop file.\n"
    "CORVANT_CONSOLE=/dev/pts/N mirrors a remote visit on the sysop's terminal;\n"
    "CORVANT_MEMBERS names members.cfg (default /etc/corvanta/members.cfg).\n"
    "See corvant(6) and the sysop's guide.\n";

// --help, -h and --version, which no BBS passes; true when one was answered.
bool AnsweredInfoWord(int argc, char** argv) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::fputs("corvant (Corvanta!) " CORVANTA_VERSION "\n", stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, stdout);
    return true;
  }
  return false;
}

std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// The visit from start-up to the end; framework failures become the error report.
void Play(Visit& visit) {
  Door& door = visit.door;
  try {
    DoorInit(door);
    StartVisit(visit);
    Login(visit);
    MainMenu(visit, kMainMenu);
  } catch (const GameFileError& e) {
    GameNotReady(visit, 62, kLocationGameRun, e.what());
  } catch (const FileError& e) {
    GameNotReady(visit, static_cast<int16_t>(e.code), kLocationGameRun, e.what());
  } catch (const std::exception& e) {
    // Exhausted memory and failed system calls end the visit as the framework's failures do.
    ReportError(door, ErrorCodeFor(e), kLocationGameRun);
  }
}

// A connection refused before its visit began leaves one line in the visit log and nothing
// else; the line has gone to the local screen or standard error already, should this fail.
void LogRefusal(const std::string& line) {
  try {
    VisitLog(game_file::kVisitLog).Write(line);
  } catch (const FileError&) {
  }
}

// A start that cannot go on, said in one line before anything else happens.
void SayRefusal(const std::string& line) { std::fprintf(stderr, "corvant: %s\n", line.c_str()); }

int RunVisit(const std::string& line) {
  SystemClock clock;
  // The sysop's console is the door's own terminal only in a LOCAL visit; nothing in a drop
  // file hands the caller's standard input and output the sysop's keys.
  std::unique_ptr<LocalConsole> console = OpenLocalConsole(ParseCommandLine(line, SystemEnvironment).local);
  CallerConnection connection;
  Door door(clock, connection, console.get());
  connection.Follow(door.state);
  door.state.CommandLine = line;
  door.state.GameTitle = "Corvanta!";
  door.state.VersionText = " v" CORVANTA_VERSION;
  door.state.ShortName = "CORVANT";
  door.state.InactivityLimit = 240;
  Random rng;
  Visit visit(door, rng);
  try {
    Play(visit);
  } catch (const DoorExit& e) {
    return e.status;
  } catch (const VisitRefused& e) {
    if (!e.line.empty()) LogRefusal(e.line);  // the address had its line this minute
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace corvanta

int main(int argc, char** argv) {
  if (corvanta::AnsweredInfoWord(argc, argv)) return 0;
  std::string line = corvanta::CommandLineOf(argc, argv);
  // Before any file of the game is opened, the utility's included.
  if (std::optional<std::string> refusal =
          corvanta::RootInOthersDirectory(std::string(argv[0]) + " " + line)) {
    corvanta::SayRefusal(*refusal);
    return 1;
  }
  corvanta::ShareFilesWithTheDirectorysGroup();
  if (corvanta::CommandLineIs(line, "UTILITY")) {
    corvanta::SystemClock clock;
    std::unique_ptr<corvanta::LocalConsole> console = corvanta::OpenLocalConsole(true);
    return corvanta::SysopUtility(*console, clock);
  }
  // Before anything else of a visit: a BBS's hang-up in the first milliseconds ends it as a
  // carrier loss, not by the signal's default action, and no key kills the door. The
  // sysop's utility keeps the terminal's usual keys.
  corvanta::InstallHangupSignals();
  corvanta::IgnoreKeyboardSignals();
  if (std::optional<corvanta::StartUpRefusal> refusal = corvanta::CheckStartUp(line)) {
    corvanta::SayRefusal(refusal->line);
    if (refusal->kind == corvanta::StartUpRefusal::kMissingConfig) corvanta::LogRefusal(refusal->line);
    return refusal->kind == corvanta::StartUpRefusal::kUsage ? 2 : 1;
  }
  return corvanta::RunVisit(line);
}
