#include "services/do_command.h"

#include <array>
#include <string_view>

#include "services/commands.h"

namespace corvanta {
namespace {

using CommandHandler = void (*)(Visit&, CommandArgs&);

struct CommandEntry {
  std::string_view word;
  CommandHandler handler;
};

// The command words, compared exactly (upper case, no blanks).
constexpr std::array<CommandEntry, 10> kCommands = {{
    {"MAINT", RunMaint},
    {"MONTH", RunMonth},
    {"CHECKNAME", RunCheckName},
    {"GUESS", RunGuess},
    {"MESSAGE", RunMessage},
    {"PLAYERLIST", RunPlayerList},
    {"CONDOM", RunCondom},
    {"UPGRADE", RunUpgrade},
    {"PAYOFF", RunPayoff},
    {"GETGUARD", RunGetGuard},
}};

}  // namespace

void DoCommand(Visit& visit, CommandArgs& args) {
  // Every call starts a new random sequence from the time of day.
  visit.rng.Seed(static_cast<uint32_t>(visit.door.NowSeconds()));
  for (const CommandEntry& entry : kCommands) {
    if (args.ArgWord == entry.word) {
      entry.handler(visit, args);
      return;
    }
  }
}

}  // namespace corvanta
