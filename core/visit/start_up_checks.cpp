#include "core/visit/start_up_checks.h"

#include <array>
#include <filesystem>

#include "core/records/game_file_names.h"
#include "door/start_up/command_line.h"
#include "door/system/file_layer.h"
#include "door/text/environment.h"

namespace corvanta {
namespace {

constexpr const char* kSeeHelp = "; see corvant --help";

// Any of these makes the directory a game's: a damaged game is the game's own report.
constexpr std::array<const char*, 3> kGameMarks = {game_file::kSysopSettings, game_file::kDoorSettings,
                                                   game_file::kPlayers};

bool InGameDirectory() {
  for (const char* name : kGameMarks) {
    if (FileExists(name)) return true;
  }
  return false;
}

std::string HereText() {
  std::error_code ignored;
  return std::filesystem::current_path(ignored).string();
}

// A bare word (no directory, no extension) that is no file is a switch the door does not know.
bool LooksLikeAWord(const std::string& word) { return word.find_first_of("/\\.") == std::string::npos; }

}  // namespace

std::optional<StartUpRefusal> CheckStartUp(const std::string& command_line) {
  if (std::optional<std::string> word = DashWord(command_line)) {
    return StartUpRefusal{StartUpRefusal::kUsage, "unknown option \"" + *word + "\"" + kSeeHelp};
  }
  const CommandLineOptions options = ParseCommandLine(command_line, SystemEnvironment);
  const bool needs_config = !options.local && !options.rlogin && !options.config_path.empty();
  const bool config_missing = needs_config && !FileExists(options.config_path);
  if (config_missing && LooksLikeAWord(options.config_path)) {
    return StartUpRefusal{StartUpRefusal::kUsage,
                          "unknown option \"" + options.config_path + "\"" + kSeeHelp};
  }
  // The door server answers its member BBS over rlogin itself, refusals included.
  if (!options.rlogin && !InGameDirectory()) {
    return StartUpRefusal{StartUpRefusal::kNoGameHere,
                          HereText() + " is not a game directory (it has no " + game_file::kSysopSettings +
                              "): run corvant in the game directory, which corvant-make-game-dir makes"};
  }
  if (config_missing) {
    return StartUpRefusal{StartUpRefusal::kMissingConfig,
                          "File not found: " + options.config_path +
                              " (the configuration file the command line names)" + kSeeHelp};
  }
  return std::nullopt;
}

}  // namespace corvanta
