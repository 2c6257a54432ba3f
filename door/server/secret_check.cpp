#include "door/server/secret_check.h"

namespace corvanta {

bool SecretsMatch(std::string_view given, std::string_view expected) {
  unsigned difference = given.size() == expected.size() ? 0U : 1U;
  const size_t length = expected.size();
  for (size_t i = 0; i < given.size(); ++i) {
    // Wrapping round `expected` keeps every pass alike; a shorter guess is already wrong.
    const unsigned char want = length == 0 ? 0 : static_cast<unsigned char>(expected[i % length]);
    difference |= static_cast<unsigned char>(given[i]) ^ want;
  }
  return difference == 0;
}

}  // namespace corvanta
