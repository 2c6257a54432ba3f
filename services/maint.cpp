// MAINT: the once-a-day maintenance run by the first visit of a new calendar day.
#include <cmath>

#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "services/commands.h"
#include "services/game_calendar.h"

namespace corvanta {
namespace {

// condom.pri: the prices of the 10, 25, 50 and 100 packs from a base of 5 to 11.
void DrawCondomPrices(Random& rng) {
  const int base = rng.Below(7) + 5;
  const double prices[] = {static_cast<double>(base), std::floor(base * 2.5), base * 5.0, base * 10.0};
  std::vector<std::string> values;
  for (double price : prices) values.push_back(ValueNumber(price));
  WriteFileAtomic("condom.pri", JoinCrLf({ValueLine(values)}));
}

}  // namespace

void RunMaint(Visit& visit, CommandArgs& args) {
  WriteMaintFile(visit, args.ArgNumber);
  ResetVisitsToday();
  DrawCondomPrices(visit.rng);
}

}  // namespace corvanta
