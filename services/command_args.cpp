#include "services/command_args.h"

namespace corvanta {

bool CommitPurchase(CommandArgs& args, const CommandArgs& wanted) {
  if (!args.Commit) {
    args = wanted;
    return true;
  }
  // The callback is kept aside: it rewrites the block it is held in.
  const auto commit = args.Commit;
  return commit(args, wanted);
}

}  // namespace corvanta
