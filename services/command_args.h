// The argument block every shared command takes: what the menu hands in and the command
// hands back. Its own header, so the command table and the commands both build on it.
#pragma once

#include <functional>
#include <string>

#include "core/records/money.h"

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

}  // namespace corvanta
