// Who a door-server caller is: the member BBS that the rlogin handshake names, checked
// against members.cfg, and the caller's name on it.
//
// The handshake a member's menu entry sends:
//   client user name   "TAG:secret"      (the member's line of members.cfg)
//   server user name   the caller's user name on that BBS (the two may come swapped)
//   terminal           "ansi/38400"; a type naming UTF-8 ("xterm-utf8") gets UTF-8
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "door/member_bbses.h"
#include "door/rlogin_handshake.h"

namespace corvanta {

struct DoorServerCaller {
  std::string user_name;   // "TAG/User Name": two BBSes' callers of one name stay apart
  std::string first_name;  // the first word of the caller's own name
  int16_t minutes = 0;     // the member's minutes per visit
  std::string bbs_name;
  std::string speed;  // from the terminal field, "38400" when it gives none
  bool utf8 = false;
  bool operator==(const DoorServerCaller&) const = default;
};

// Why a caller is refused, for the log: it names a tag only when members.cfg has it and
// never quotes a secret.
struct Refusal {
  std::string reason;
  // Wrong or missing credentials, counted against the address so that guessing is slowed
  // down; a member's own caller refused for his name never locks out the member's address.
  bool guess = false;
  bool operator==(const Refusal&) const = default;
};

using Admission = std::variant<DoorServerCaller, Refusal>;

// Admit the caller that a complete handshake brings, or say why not.
Admission AdmitCaller(const RloginHandshake& handshake, const std::vector<MemberBbs>& members);

// True when the terminal type (before any "/speed") names UTF-8 in any common spelling.
bool TerminalWantsUtf8(std::string_view terminal);

}  // namespace corvanta
