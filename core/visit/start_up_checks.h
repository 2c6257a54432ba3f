// What stops a visit before it touches a file: a mistyped command line, a door started
// outside its game directory, a configuration file that is not there.
#pragma once

#include <optional>
#include <string>

namespace corvanta {

struct StartUpRefusal {
  enum Kind {
    kUsage,          // the command line itself is wrong: see --help
    kNoGameHere,     // started outside a game directory: nothing may be left here
    kMissingConfig,  // in the game directory: the visit log keeps the line too
  };
  Kind kind;
  std::string line;  // shown as it is, after the program's name
};

// The refusal for this command line in the current directory, or nothing when the visit
// may start. Runs before anything is written, so a refused start leaves no file behind.
std::optional<StartUpRefusal> CheckStartUp(const std::string& command_line);

}  // namespace corvanta
