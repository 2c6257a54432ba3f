// Who a door-server caller is: the member BBS that the rlogin handshake names (in any of the
// forms of member_claim.h), recognised in its own way from members.cfg, and the caller's
// name on it. A member with a secret must give it, a member known by its address must
// connect from there, and a member known by its listener must come through it; nothing
// in the handshake stands in for any of these. The terminal field is "ansi/38400", "ansi",
// "/" or a door code "xtrn=CODE"; a type naming UTF-8 ("xterm-utf8") gets UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "door/server/ip_network.h"
#include "door/server/member_bbses.h"
#include "door/server/rlogin_handshake.h"

namespace corvanta {

struct DoorServerCaller {
  std::string user_name;   // "TAG/User Name": two BBSes' callers of one name stay apart
  std::string first_name;  // the first word of the caller's own name
  int16_t minutes = 0;     // the member's minutes per visit
  std::string bbs_name;
  std::string speed;  // from the terminal field, "38400" when it gives none
  bool utf8 = false;
  bool telnet = false;  // the member forwards a telnet stream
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

// Where the connection came from: the other end's address, and the member whose own
// listener took it (MEMBER=TAG on the command line), empty on the shared one.
struct CallerOrigin {
  std::optional<IpAddress> address{};
  std::string listener_tag{};
};

// Admit the caller that a complete handshake brings, or say why not.
Admission AdmitCaller(const RloginHandshake& handshake, const std::vector<MemberBbs>& members,
                      const CallerOrigin& origin);

// A name from a drop file never takes the "TAG/User" form of a member's caller, whose
// house it would open: "VRX/Name" becomes "VRX\Name". Any other name is left as it is.
std::string DropFileUserName(std::string_view name);

// True when the terminal type (before any "/speed") names UTF-8 in any common spelling.
bool TerminalWantsUtf8(std::string_view terminal);

}  // namespace corvanta
