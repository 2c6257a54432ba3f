// The shared commands, reached with a command word and an argument block.
#pragma once

#include "core/records/visit.h"
#include "services/command_args.h"

namespace corvanta {

// Reseed RND from the clock, then run the command named by ArgWord; unknown words do nothing.
void DoCommand(Visit& visit, CommandArgs& args);

}  // namespace corvanta
