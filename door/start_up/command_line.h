// The door's command line: the configuration path and the switches a BBS passes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/text/environment.h"

namespace corvanta {

struct CommandLineOptions {
  std::string config_path;  // first word, as written (Linux paths keep their case)
  bool local = false;       // LOCAL: the sysop plays at the keyboard
  int16_t irq = 0;          // "/5" or "*5"; "%IRQ%" takes the IRQ variable
  bool fossil = false;      // FD
  bool telnet = false;      // TELNET: the connection is a raw telnet stream
  bool utf8 = false;        // UTF8: the caller's terminal wants UTF-8, not CP437
  bool rlogin = false;      // RLOGIN: a member BBS's caller over rlogin, no drop file
  std::string member{};     // MEMBER=TAG: the connection came through that member's own listener
  bool operator==(const CommandLineOptions&) const = default;
};

// Read the command line. Every switch is a whole blank-separated word compared without
// case, so no path (/usr/local/..., /bbs/fdoors/...) ever sets one: LOCAL, FD, TELNET,
// UTF8, RLOGIN and MEMBER=TAG anywhere on the line, the interrupt words only after the
// configuration path.
CommandLineOptions ParseCommandLine(std::string_view line, const EnvLookup& env);

// The first word that begins with "-": no BBS passes one, so it is a mistyped option.
std::optional<std::string> DashWord(std::string_view line);

}  // namespace corvanta
