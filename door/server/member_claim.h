// What the two user names of an rlogin handshake claim: which member BBS sends the caller,
// the secret it gives, and the caller's name. Each BBS package has its own way to put them:
//
//   client user          server user                      sent by
//   "TAG:secret"         "User"            (or swapped)   combatnet, Mystic, Synchronet, SyncTERM
//   "User"               "[TAG]User"                      door_party, archaicnet (ENiGMA½)
//   "User"               "TAGUser", "TAG:secretUser"      goldmine (ENiGMA½): the tag glued on
//   "TAG"                "User"            (or swapped)   an entry that sends the tag alone
//   "User"               "User"                           an entry that sends no tag at all
#pragma once

#include <string>
#include <vector>

#include "door/server/member_bbses.h"
#include "door/server/rlogin_handshake.h"

namespace corvanta {

struct MemberClaim {
  std::string tag{};                   // empty when the handshake names no tag
  std::vector<std::string> secrets{};  // the readings of the secret it gives, none when it gives none
  std::string user{};                  // the caller's name on the member BBS, as sent
  bool operator==(const MemberClaim&) const = default;
};

// Read the claim. The field that names one of `members` is the member's, wherever it comes;
// when neither does, the client user is read first (its unknown tag is the one to log).
MemberClaim ReadClaim(const RloginHandshake& handshake, const std::vector<MemberBbs>& members);

}  // namespace corvanta
