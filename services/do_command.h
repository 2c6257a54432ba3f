// The shared commands, reached with a command word and an argument block.
#pragma once

#include <string>

#include "core/records/money.h"
#include "core/records/visit.h"

namespace corvanta {

// Every field has an initializer, so a block filled with designated initializers names
// only the fields its command uses.
struct CommandArgs {
  std::string ArgWord{};
  std::string ArgText{};
  std::string ArgAlias{};
  Money ArgMoney{};
  Money ArgMoney2{};
  float ArgNumber = 0;
};

// Reseed RND from the clock, then run the command named by ArgWord; unknown words do nothing.
void DoCommand(Visit& visit, CommandArgs& args);

}  // namespace corvanta
