/*
 * Derives four pack prices from one random base and replaces the price file whole.
 */
#include "core/records/condom_prices.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/records/game_file_names.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"

namespace corvanta {

void WriteCondomPrices(Random& rng) {
  const int base = rng.Below(7) + 5;
  // The floor drops an odd base's half: 7 gives 7, 17, 35 and 70.
  const double prices[] = {static_cast<double>(base), std::floor(base * 2.5), base * 5.0, base * 10.0};
  std::vector<std::string> values;
  for (double price : prices) values.push_back(ValueNumber(price));
  WriteFileAtomic(game_file::kCondomPrices, JoinCrLf({ValueLine(values)}));
}

}  // namespace corvanta
