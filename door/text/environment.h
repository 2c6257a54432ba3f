// Environment variables, looked up through a function so start-up can be tested without
// touching the process's own environment.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace corvanta {

// The value of a variable; an unset variable gives an empty text.
using EnvLookup = std::function<std::string(std::string_view name)>;

// The process environment as an EnvLookup.
std::string SystemEnvironment(std::string_view name);

}  // namespace corvanta
