// The door configuration file corvant.cfg: where the drop file is, the BBS and its sysop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/text/environment.h"

namespace corvanta {

struct DoorConfig {
  std::string DropPathAsWritten;  // line 1, placeholders filled in: the path that is opened
  std::string DropPath;           // the same upper-cased: only for choosing the format
  std::string BbsName;            // line 2
  std::string SysopFirstName;     // line 3
  std::string SysopLastName;      // line 4
  int16_t GtUserComPort = 1;      // line 5, GTUSER.BBS only (missing or below 1: 1)
  int16_t GtUserNode = 1;         // line 6, GTUSER.BBS only (missing or below 1: 1)
  bool operator==(const DoorConfig&) const = default;
};

// Read the configuration text (CR LF, LF or mixed line ends). Lines 1 to 4 are trimmed;
// in line 1 the placeholders %PCBDRIVE%, %PCBDIR%, %PCBNODE% and %WCNODEID% are each
// replaced, first occurrence only and in that order, by the variable named inside them.
DoorConfig ParseDoorConfig(std::string_view text, const EnvLookup& env);

}  // namespace corvanta
