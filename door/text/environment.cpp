/*
 * Looks a variable up with getenv, so unset and empty variables read alike.
 */
#include "door/text/environment.h"

#include <cstdlib>

namespace corvanta {

std::string SystemEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace corvanta
