// The shared commands, reached with a command word and an argument block.
#pragma once

#include <functional>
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
  // Set by the menu for a shop: called at the moment a purchase takes effect, with the block
  // as it would be after it. It makes the purchase on the stored record, sets the block to
  // what is stored now and tells whether the purchase stood (the cash may be gone by now).
  std::function<bool(CommandArgs& now, const CommandArgs& wanted)> Commit{};
};

// A shop's purchase: through Commit when the menu set one, else straight into the block.
bool CommitPurchase(CommandArgs& args, const CommandArgs& wanted);

// The most thugs a house can hire.
inline constexpr float kMostThugs = 10;

// Reseed RND from the clock, then run the command named by ArgWord; unknown words do nothing.
void DoCommand(Visit& visit, CommandArgs& args);

}  // namespace corvanta
