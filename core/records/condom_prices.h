// condom.pri: the day's prices of the 10, 25, 50 and 100 packs.
#pragma once

#include "core/records/random.h"

namespace corvanta {

// Draw a base price of 5 to 11 and rewrite condom.pri with the four pack prices.
void WriteCondomPrices(Random& rng);

}  // namespace corvanta
