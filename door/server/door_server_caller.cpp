#include "door/server/door_server_caller.h"

#include <algorithm>
#include <cctype>

#include "door/server/member_claim.h"
#include "door/server/secret_check.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// Longer than any BBS package allows; the status line and the log stay readable.
constexpr size_t kLongestUserName = 40;
constexpr size_t kLongestSpeed = 7;
constexpr std::string_view kDoorCodePrefix = "XTRN=";

// The caller's user name; the BBS may pad it with blanks.
std::variant<std::string, Refusal> UserNameOf(std::string_view sent) {
  const std::string name = Trim(sent);
  if (name.empty()) return Refusal{"no user name"};
  // A line end or an escape in a name would reach the log and every player list.
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < ' ' || byte == 0x7F;
  });
  if (control) return Refusal{"a control character in the user name"};
  if (name.size() > kLongestUserName) return Refusal{"a user name longer than 40 characters"};
  return name;
}

// The speed after the last "/" of the terminal field, when it is a number.
std::string SpeedOf(std::string_view terminal) {
  const size_t slash = terminal.rfind('/');
  const std::string_view speed = slash == std::string_view::npos ? "" : terminal.substr(slash + 1);
  const bool number = !speed.empty() && speed.size() <= kLongestSpeed &&
                      std::all_of(speed.begin(), speed.end(),
                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  return number ? std::string(speed) : "38400";
}

// The one member known by `address`, or null (with `several` set when more than one is).
const MemberBbs* MemberAt(const std::vector<MemberBbs>& members, const std::optional<IpAddress>& address,
                          bool& several) {
  const MemberBbs* found = nullptr;
  for (const MemberBbs& member : members) {
    if (member.way != Recognition::kAddress || !address || !member.network.Contains(*address)) continue;
    several = several || found != nullptr;
    found = &member;
  }
  return several ? nullptr : found;
}

// True when one of the readings is the secret; every reading is compared, whatever the first gave.
bool GivesSecret(const std::vector<std::string>& readings, std::string_view secret) {
  bool match = false;
  for (const std::string& reading : readings) match = SecretsMatch(reading, secret) || match;
  return match;
}

// The member that sends this caller, recognised its own way, or why none is.
std::variant<const MemberBbs*, Refusal> RecogniseMember(const MemberClaim& claim,
                                                        const std::vector<MemberBbs>& members,
                                                        const CallerOrigin& origin) {
  const MemberBbs* named = claim.tag.empty() ? nullptr : FindMember(members, claim.tag);
  // Where the connection itself says who the member is, a tag that names no member (a
  // caller's "Dr: Who") is part of a name, not a claim; another member's tag is refused.
  if (!origin.listener_tag.empty()) {
    const MemberBbs* own = FindMember(members, origin.listener_tag);
    if (own == nullptr || own->way != Recognition::kListener) {
      return Refusal{"MEMBER=" + Upper(origin.listener_tag) + " names no listener member of members.cfg"};
    }
    if (named != nullptr && named != own)
      return Refusal{"the tag " + named->tag + " on the listener of " + own->tag};
    return own;
  }
  if (named == nullptr) {
    bool several = false;
    if (const MemberBbs* member = MemberAt(members, origin.address, several)) return member;
    if (several) return Refusal{"no member's tag from an address of several members"};
    if (claim.tag.empty()) return Refusal{"no BBS tag", true};
    // Only a well-formed tag is quoted: the rest of what a stranger sends stays out of the log.
    return Refusal{IsMemberTag(claim.tag) ? "unknown BBS tag " + Upper(claim.tag) : "an unknown BBS tag",
                   true};
  }
  switch (named->way) {
    case Recognition::kSecret:
      if (!GivesSecret(claim.secrets, named->secret)) return Refusal{"wrong secret for " + named->tag, true};
      return named;
    case Recognition::kAddress:
      if (!origin.address || !named->network.Contains(*origin.address)) {
        return Refusal{named->tag + " from an address not its own", true};
      }
      return named;
    case Recognition::kListener: break;
  }
  return Refusal{named->tag + " away from its own listener", true};
}

}  // namespace

bool TerminalWantsUtf8(std::string_view terminal) {
  // A Synchronet-style door code names a game, not a terminal.
  if (terminal.size() >= kDoorCodePrefix.size() &&
      UpperEquals(terminal.substr(0, kDoorCodePrefix.size()), kDoorCodePrefix)) {
    return false;
  }
  std::string type;
  for (char c : terminal.substr(0, terminal.find('/'))) {
    if (c != '-' && c != '_' && c != '.') type += c;
  }
  return Upper(type).find("UTF8") != std::string::npos;
}

Admission AdmitCaller(const RloginHandshake& handshake, const std::vector<MemberBbs>& members,
                      const CallerOrigin& origin) {
  const MemberClaim claim = ReadClaim(handshake, members);
  std::variant<const MemberBbs*, Refusal> recognised = RecogniseMember(claim, members, origin);
  if (const Refusal* refusal = std::get_if<Refusal>(&recognised)) return *refusal;
  const MemberBbs& member = *std::get<const MemberBbs*>(recognised);

  std::variant<std::string, Refusal> name = UserNameOf(claim.user);
  if (const Refusal* refusal = std::get_if<Refusal>(&name)) {
    return Refusal{refusal->reason + " from " + member.tag};
  }
  const std::string& user = std::get<std::string>(name);
  return DoorServerCaller{
      .user_name = member.tag + "/" + user,
      .first_name = user.substr(0, user.find(' ')),
      .minutes = member.minutes,
      .bbs_name = member.name,
      .speed = SpeedOf(handshake.terminal),
      .utf8 = TerminalWantsUtf8(handshake.terminal),
      .telnet = member.telnet,
  };
}

std::string DropFileUserName(std::string_view name) {
  std::string mapped(name);
  const size_t slash = mapped.find('/');
  if (slash != std::string::npos && IsMemberTag(mapped.substr(0, slash))) mapped[slash] = '\\';
  return mapped;
}

}  // namespace corvanta
