// Comparing a shared secret without telling a guesser, by the time it takes, how much of
// the guess was right.
#pragma once

#include <string_view>

namespace corvanta {

// True when the two are equal. The time taken depends on the length of `given` alone,
// never on where the first difference is or on how long `expected` is.
bool SecretsMatch(std::string_view given, std::string_view expected);

}  // namespace corvanta
