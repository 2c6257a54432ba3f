#include "door/door_server_caller.h"

#include <algorithm>
#include <cctype>

#include "door/secret_check.h"
#include "door/text.h"

namespace corvanta {
namespace {

// Longer than any BBS package allows; the status line and the log stay readable.
constexpr size_t kLongestUserName = 40;
constexpr size_t kLongestSpeed = 7;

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

// The member whose tag begins the field ("TAG:secret"), or null.
const MemberBbs* MemberNamedBy(std::string_view field, const std::vector<MemberBbs>& members) {
  const size_t colon = field.find(':');
  return colon == std::string_view::npos ? nullptr : FindMember(members, field.substr(0, colon));
}

}  // namespace

bool TerminalWantsUtf8(std::string_view terminal) {
  std::string type;
  for (char c : terminal.substr(0, terminal.find('/'))) {
    if (c != '-' && c != '_' && c != '.') type += c;
  }
  return Upper(type).find("UTF8") != std::string::npos;
}

Admission AdmitCaller(const RloginHandshake& handshake, const std::vector<MemberBbs>& members) {
  // Some BBS packages and terminal programs send the two user names the other way round;
  // the one that begins with a member's tag is the member's, wherever it comes.
  const bool swapped = MemberNamedBy(handshake.client_user, members) == nullptr &&
                       MemberNamedBy(handshake.server_user, members) != nullptr;
  const std::string_view credentials = swapped ? handshake.server_user : handshake.client_user;
  const std::string_view caller = swapped ? handshake.client_user : handshake.server_user;
  const size_t colon = credentials.find(':');
  if (colon == std::string::npos || colon == 0) return Refusal{"no BBS tag", true};
  const std::string_view tag = credentials.substr(0, colon);
  const MemberBbs* member = FindMember(members, tag);
  if (member == nullptr) {
    // Only a well-formed tag is quoted: the rest of what a stranger sends stays out of the log.
    return Refusal{IsMemberTag(tag) ? "unknown BBS tag " + Upper(tag) : "an unknown BBS tag", true};
  }
  const std::string_view secret = credentials.substr(colon + 1);
  if (!SecretsMatch(secret, member->secret)) return Refusal{"wrong secret for " + member->tag, true};

  std::variant<std::string, Refusal> name = UserNameOf(caller);
  if (const Refusal* refusal = std::get_if<Refusal>(&name)) {
    return Refusal{refusal->reason + " from " + member->tag};
  }
  const std::string& user = std::get<std::string>(name);
  return DoorServerCaller{
      .user_name = member->tag + "/" + user,
      .first_name = user.substr(0, user.find(' ')),
      .minutes = member->minutes,
      .bbs_name = member->name,
      .speed = SpeedOf(handshake.terminal),
      .utf8 = TerminalWantsUtf8(handshake.terminal),
  };
}

}  // namespace corvanta
