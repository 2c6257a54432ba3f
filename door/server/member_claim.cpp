#include "door/server/member_claim.h"

namespace corvanta {
namespace {

// The tag of "[TAG]User" and the name after it, or nothing.
bool ReadBracketed(std::string_view field, std::string_view other, MemberClaim& claim) {
  const size_t close = field.find(']');
  if (field.empty() || field[0] != '[' || close == std::string_view::npos) return false;
  claim.tag = std::string(field.substr(1, close - 1));
  const std::string_view rest = field.substr(close + 1);
  claim.user = std::string(rest.empty() ? other : rest);
  return true;
}

// How `field` claims a member, with `other` as the second user name. A tag without brackets
// or colon counts only when it is a member's: a caller's one-word name is no claim.
MemberClaim ReadField(std::string_view field, std::string_view other, const std::vector<MemberBbs>& members) {
  MemberClaim claim;
  if (ReadBracketed(field, other, claim)) return claim;
  claim.user = std::string(other);
  // Glued on: what is left when the other field's name is taken off the end.
  const bool glued = !other.empty() && field.size() > other.size() && field.ends_with(other);
  const std::string_view head = glued ? field.substr(0, field.size() - other.size()) : field;
  if (FindMember(members, head) != nullptr) {
    claim.tag = std::string(head);
    return claim;
  }
  const size_t colon = field.find(':');
  if (colon == std::string_view::npos || colon == 0) return claim;
  claim.tag = std::string(field.substr(0, colon));
  claim.secrets.emplace_back(field.substr(colon + 1));
  // "TAG:secretUser" or a secret that happens to end with the name: both readings are tried.
  if (glued && head.size() > colon + 1) claim.secrets.emplace_back(head.substr(colon + 1));
  return claim;
}

}  // namespace

MemberClaim ReadClaim(const RloginHandshake& handshake, const std::vector<MemberBbs>& members) {
  const MemberClaim client = ReadField(handshake.client_user, handshake.server_user, members);
  if (!client.tag.empty() && FindMember(members, client.tag) != nullptr) return client;
  const MemberClaim server = ReadField(handshake.server_user, handshake.client_user, members);
  if (!server.tag.empty() && FindMember(members, server.tag) != nullptr) return server;
  if (!client.tag.empty()) return client;
  if (!server.tag.empty()) return server;
  // No tag at all: the member is known by its address or listener, and the caller's name is
  // the server user, as rlogin means it, unless only the client user was filled in.
  MemberClaim untagged;
  untagged.user = handshake.server_user.empty() ? handshake.client_user : handshake.server_user;
  return untagged;
}

}  // namespace corvanta
