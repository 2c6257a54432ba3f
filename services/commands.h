// The command handlers behind DoCommand's words; each reads and writes only its own fields.
#pragma once

#include "core/records/visit.h"
#include "services/command_args.h"

namespace corvanta {

// Daily maintenance: the calendar, today's visit list and the day's condom prices.
void RunMaint(Visit& visit, CommandArgs& args);
// New-month reset: record the month's winner and wipe every player.
void RunMonth(Visit& visit, CommandArgs& args);
// Alias check: letters and blanks only, not blank.
void RunCheckName(Visit& visit, CommandArgs& args);
// Vault-combination check: digits only, not empty.
void RunGuess(Visit& visit, CommandArgs& args);
// The message menu: read, enter and kill messages.
void RunMessage(Visit& visit, CommandArgs& args);
// Rebuild message.ply from the player directory.
void RunPlayerList(Visit& visit, CommandArgs& args);
// The condom shop.
void RunCondom(Visit& visit, CommandArgs& args);
// Hiring thugs.
void RunGetGuard(Visit& visit, CommandArgs& args);
// Buying the next house level.
void RunUpgrade(Visit& visit, CommandArgs& args);
// Paying into the payoff account.
void RunPayoff(Visit& visit, CommandArgs& args);

}  // namespace corvanta
