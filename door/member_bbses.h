// members.cfg: the BBSes whose callers may play over rlogin, written by the sysop alone.
// One BBS a line, fields separated by blanks:
//
//   # tag    secret                  minutes  name shown to its callers
//   VRX      k3T9-wq8Z-Lm2p-0aaB      60       Vertrauen BBS
//   DRG      Jq5vN8sLmA2xQw7e        45
//
// The tag is 1 to 8 letters or digits (compared without case), the secret any run of
// printable characters without a blank, the minutes 1 to 999 per visit; the name is the
// rest of the line and may be left out (the tag stands for it). Lines starting with "#"
// and blank lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvanta {

inline constexpr std::string_view kMembersFileName = "members.cfg";

struct MemberBbs {
  std::string tag;  // as the sysop wrote it
  std::string secret;
  int16_t minutes = 0;
  std::string name;
  bool operator==(const MemberBbs&) const = default;
};

// Why the file cannot be used: "members.cfg line 4: ..." (never quoting a secret).
struct MembersFileError {
  std::string message;
};

using MembersFile = std::variant<std::vector<MemberBbs>, MembersFileError>;

// Read the file's text; `file_name` names it in the error.
MembersFile ParseMembers(std::string_view text, std::string_view file_name);

// True for 1 to 8 letters or digits.
bool IsMemberTag(std::string_view tag);

// The member of that tag (compared without case), or null.
const MemberBbs* FindMember(const std::vector<MemberBbs>& members, std::string_view tag);

}  // namespace corvanta
