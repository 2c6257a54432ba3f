// MAINT: the once-a-day maintenance run by the first visit of a new calendar day.
#include "core/records/condom_prices.h"
#include "services/commands.h"
#include "services/game_calendar.h"

namespace corvanta {

void RunMaint(Visit& visit, CommandArgs& args) {
  ResetVisitsToday();
  WriteCondomPrices(visit.rng);
  // Last, so that maintenance cut short runs again at the next visit.
  WriteMaintFile(visit, args.ArgNumber);
}

}  // namespace corvanta
