// members.cfg: the BBSes whose callers may play over rlogin, written by the sysop alone.
// One BBS a line, fields separated by blanks:
//
//   # tag    how it is known         [telnet]  minutes  name shown to its callers
//   VRX      k3T9-wq8Z-Lm2p-0aaB               60       Vertrauen BBS
//   GLD      from=198.51.100.0/24              45       Goldmine Ring
//   ARC      listener                telnet    30
//
// The tag is 1 to 8 letters or digits (compared without case). The second field says how
// the member is known: a shared secret (any run of printable characters without a blank),
// "from=" and its address or network, or "listener" (only its own listener, which passes
// MEMBER=TAG, reaches the door). "telnet" marks a member that forwards its caller's raw
// telnet stream. The minutes are 1 to 999 per visit; the name is the rest of the line and
// may be left out (the tag stands for it). Lines starting with "#" and blank lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "door/server/ip_network.h"
#include "door/text/environment.h"

namespace corvanta {

inline constexpr std::string_view kMembersFileName = "members.cfg";
// Where the sysop keeps it, out of reach of the door's own user; CORVANT_MEMBERS names another.
inline constexpr std::string_view kMembersPath = "/etc/corvanta/members.cfg";
inline constexpr std::string_view kMembersPathVariable = "CORVANT_MEMBERS";

// How a member's connections are told from a stranger's.
enum class Recognition { kSecret, kAddress, kListener };

struct MemberBbs {
  std::string tag;  // as the sysop wrote it
  std::string secret;
  int16_t minutes = 0;
  std::string name;
  Recognition way = Recognition::kSecret;
  IpNetwork network{};  // kAddress: where its connections come from
  bool telnet = false;  // its callers' bytes arrive as a telnet stream
  bool operator==(const MemberBbs&) const = default;
};

// Why the file cannot be used: "members.cfg line 4: ..." (never quoting a secret).
struct MembersFileError {
  std::string message;
};

using MembersFile = std::variant<std::vector<MemberBbs>, MembersFileError>;

// Read the file's text; `file_name` names it in the error.
MembersFile ParseMembers(std::string_view text, std::string_view file_name);

// The members from the file the environment names (kMembersPath by default), or why there
// are none to check against: the file is missing, unreadable, broken, or open to writing by
// the door's own user or by anyone but its owner, who could then make himself a member.
std::variant<std::vector<MemberBbs>, std::string> LoadMembers(const EnvLookup& env);

// True for 1 to 8 letters or digits.
bool IsMemberTag(std::string_view tag);

// The member of that tag (compared without case), or null.
const MemberBbs* FindMember(const std::vector<MemberBbs>& members, std::string_view tag);

}  // namespace corvanta
