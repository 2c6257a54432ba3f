// How member BBSes are recognised: the handshake forms that BBS packages send (the bytes
// captured from their own modules), members known by secret, address or listener, and the
// names from drop files that must stay apart from members' callers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/server/door_server_caller.h"
#include "door/server/ip_network.h"
#include "door/server/member_bbses.h"
#include "door/server/member_claim.h"
#include "door/server/rlogin_handshake.h"

namespace corvanta {
namespace {

using namespace std::string_literals;

// One member or more for each way of being recognised: by secret, by address and by listener.
// Tests refer to them by position, so new lines belong at the end. The secret of VRX contains a
// colon itself, so a claim has to be split at its first colon only.
const std::string kMembersText =
    "VRX  k3T9-wq8Z:Lm2p        60  Vertrauen BBS\n"
    "ENG  Zq8-pLm2-vX7w-Kd4s    45  Enigma Hall\n"
    "GLD  from=127.0.0.1        30  Goldmine Ring\n"
    "NET6 from=2001:db8:5::/48  30\n"
    "DP   listener              20  DoorParty\n"
    "ARC  listener  telnet      20  ArchaicNET\n";

// If the text failed to parse, the variant would hold an error and std::get would throw, failing
// the calling test instead of handing it an empty list.
std::vector<MemberBbs> Members() {
  return std::get<std::vector<MemberBbs>>(ParseMembers(kMembersText, "m.cfg"));
}

// The three texts of a captured handshake, as the reader takes them off the wire.
RloginHandshake Captured(const std::string& bytes) {
  // On the wire a handshake is an empty text and then three texts, each closed by a NUL. The
  // captured bytes are written as "..."s literals because a plain C string would end at the first
  // NUL.
  RloginHandshakeReader reader;
  reader.Feed(bytes);
  EXPECT_EQ(reader.status(), RloginHandshakeReader::Status::kComplete);
  return reader.handshake();
}

// Dereferences the parse result unchecked, so it is meant for literals known to be valid
// addresses.
IpAddress Ip(const char* text) { return *ParseIpAddress(text); }

TEST(MembersFile, EachMemberIsKnownItsOwnWay) {
  const std::vector<MemberBbs> members = Members();
  ASSERT_EQ(members.size(), 6U);
  EXPECT_EQ(members[0].way, Recognition::kSecret);
  EXPECT_EQ(members[0].secret, "k3T9-wq8Z:Lm2p");
  EXPECT_EQ(members[2].way, Recognition::kAddress);
  // An address without a prefix length is the network of that one address.
  EXPECT_EQ(members[2].network, *ParseIpNetwork("127.0.0.1"));
  EXPECT_EQ(members[2].secret, "");
  // The line for NET6 gives no name, so the tag stands in for it.
  EXPECT_EQ(members[3].name, "NET6");
  EXPECT_EQ(members[4].way, Recognition::kListener);
  EXPECT_FALSE(members[4].telnet);
  EXPECT_TRUE(members[5].telnet);
  EXPECT_EQ(members[5].minutes, 20);
  EXPECT_EQ(members[5].name, "ArchaicNET");

  struct Case {
    std::string text, message;
  };
  // One bad line rejects the whole file: the result holds either the members or an error, whose
  // message begins with the file name passed in and the line number. In the last case the second
  // line is blamed, since the clash arises there.
  const Case cases[] = {
      {"GLD from=192.0.2.300 30\n",
       "m.cfg line 1: from= must give an IPv4 or IPv6 address or network, as 192.0.2.7 or 2001:db8::/48"},
      {"GLD from=192.0.2.1/24 30\n",  // host bits set: a typo, not a network
       "m.cfg line 1: from= must give an IPv4 or IPv6 address or network, as 192.0.2.7 or 2001:db8::/48"},
      {"GLD from=gold.example.org 30\n",
       "m.cfg line 1: from= must give an IPv4 or IPv6 address or network, as 192.0.2.7 or 2001:db8::/48"},
      {"ARC listener telnet\n", "m.cfg line 1: the minutes per visit are missing"},
      {"ENG from=192.0.2.7 30\nENGX listener 30\n",
       "m.cfg line 2: the tags ENG and ENGX of two members without a secret begin alike, so a tag glued to "
       "the user name cannot tell them apart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MembersFile file = ParseMembers(c.text, "m.cfg");
    ASSERT_TRUE(std::holds_alternative<MembersFileError>(file));
    EXPECT_EQ(std::get<MembersFileError>(file).message, c.message);
  }
  // A secret member's tag may begin another's: its glued tag is followed by a colon.
  EXPECT_TRUE(std::holds_alternative<std::vector<MemberBbs>>(
      ParseMembers("ENG s3cret 30\nENGX from=192.0.2.7 30\n", "m.cfg")));
}

TEST(IpNetwork, MatchesItsOwnAddressesInBothFamilies) {
  struct Case {
    const char* network;
    const char* address;
    bool contains;
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", "127.0.0.2", false},
      {"198.51.100.0/24", "198.51.100.77", true},
      {"198.51.100.0/24", "198.51.101.1", false},
      {"0.0.0.0/0", "203.0.113.9", true},
      {"0.0.0.0/0", "2001:db8::1", false},
      {"2001:db8:5::/48", "2001:db8:5:1::9", true},
      {"2001:db8:5::/48", "2001:db8:6::9", false},
      {"192.0.2.7", "::ffff:192.0.2.7", true},  // an IPv4 caller on a listener of both families
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + c.address);
    EXPECT_EQ(ParseIpNetwork(c.network)->Contains(Ip(c.address)), c.contains);
  }
  // Refused are prefix lengths beyond the family's 32 or 128 bits, an empty or non-numeric length,
  // incomplete addresses, and the brackets and port that belong to socket addresses.
  for (const char* bad :
       {"", "1.2.3", "1.2.3.4/33", "::/129", "[::1]", "1.2.3.4/", "1.2.3.4/x", "1.2.3.4:513"}) {
    EXPECT_FALSE(ParseIpNetwork(bad).has_value()) << bad;
  }
}

// ReadClaim takes the handshake apart into tag, possible secrets and user name. It does not judge
// them: an unknown bracketed tag still comes back as a tag, and refusing it is left to
// AdmitCaller.
TEST(MemberClaim, TheFormsOfTheBbsPackages) {
  struct Case {
    const char* name;
    std::string bytes;
    MemberClaim claim;
  };
  // A secret glued to the user name has no visible end. "Zq8-pLm2-vX7w-Kd4sSysboss" could be a
  // secret as a whole, or a secret followed by the name "Sysboss", so the claim carries both
  // readings, the longer one first.
  const Case cases[] = {
      {"door_party", "\0Sysboss\0[DP]Sysboss\0ansi\0"s, {.tag = "DP", .user = "Sysboss"}},
      {"archaicnet", "\0Sysboss\0[ENG]Sysboss\0ansi\0"s, {.tag = "ENG", .user = "Sysboss"}},
      {"goldmine", "\0Sysboss\0GLDSysboss\0/\0"s, {.tag = "GLD", .user = "Sysboss"}},
      {"goldmine with a secret",
       "\0Sysboss\0ENG:Zq8-pLm2-vX7w-Kd4sSysboss\0/\0"s,
       {.tag = "ENG", .secrets = {"Zq8-pLm2-vX7w-Kd4sSysboss", "Zq8-pLm2-vX7w-Kd4s"}, .user = "Sysboss"}},
      {"combatnet",
       "\0ENG:Zq8-pLm2-vX7w-Kd4s\0alice\0unknown/57600\0"s,
       {.tag = "ENG", .secrets = {"Zq8-pLm2-vX7w-Kd4s"}, .user = "alice"}},
      {"password second (SyncTERM's RLogin Reversed)",
       "\0alice\0VRX:k3T9-wq8Z:Lm2p\0ansi/38400\0"s,
       {.tag = "VRX", .secrets = {"k3T9-wq8Z:Lm2p"}, .user = "alice"}},
      {"the tag alone", "\0GLD\0Sysboss\0xtrn=CORVANTA\0"s, {.tag = "GLD", .user = "Sysboss"}},
      {"no tag at all", "\0Sysboss\0Sys Boss\0ansi\0"s, {.user = "Sys Boss"}},
      {"a one-word name is no tag", "\0bob\0bob\0ansi\0"s, {.user = "bob"}},
      {"an unknown bracketed tag", "\0bob\0[XYZ]bob\0ansi\0"s, {.tag = "XYZ", .user = "bob"}},
  };
  // The member list matters for glued tags: "GLDSysboss" has no separator, and knowing the tag GLD
  // is what shows where the name begins.
  const std::vector<MemberBbs> members = Members();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadClaim(Captured(c.bytes), members), c.claim);
  }
}

// AdmitCaller weighs the claim against where the connection came from. A member is admitted by the
// way its line in the members file gives, and a right tag arriving by another way is refused with
// a reason that names the tag.
TEST(DoorServerCaller, EachMemberOnlyItsOwnWay) {
  struct Case {
    const char* name;
    std::string bytes;
    // The origin is the caller's address, which may be unknown, and the tag of the member whose
    // listener took the call, empty on the shared port.
    CallerOrigin origin;
    std::string admitted;  // the caller's name, or empty
    std::string refusal;
  };
  // This address is GLD's own, so the cases with it show what the address alone can and cannot
  // achieve: it admits an untagged caller as GLD, but does not excuse a missing secret for ENG.
  const CallerOrigin loopback{Ip("127.0.0.1"), ""};
  const CallerOrigin other_address{Ip("127.0.0.2"), ""};
  // The listener's tag is compared without regard to case, as "dp" serves the member DP. A control
  // character in a bracketed tag is kept out of the refusal's text, which then says "an unknown
  // BBS tag" without repeating it.
  const Case cases[] = {
      {"goldmine from its address", "\0Sysboss\0GLDSysboss\0/\0"s, loopback, "GLD/Sysboss", ""},
      {"goldmine from another address", "\0Sysboss\0GLDSysboss\0/\0"s, other_address, "",
       "GLD from an address not its own"},
      {"goldmine with no address known",
       "\0Sysboss\0GLDSysboss\0/\0"s,
       {},
       "",
       "GLD from an address not its own"},
      {"no tag from a member's address", "\0Sysboss\0Sysboss\0ansi\0"s, loopback, "GLD/Sysboss", ""},
      {"no tag from another address", "\0Sysboss\0Sysboss\0ansi\0"s, other_address, "", "no BBS tag"},
      {"an IPv6 member", "\0bob\0[NET6]bob\0ansi\0"s, {Ip("2001:db8:5::1"), ""}, "NET6/bob", ""},
      {"goldmine with the secret glued on", "\0Sysboss\0ENG:Zq8-pLm2-vX7w-Kd4sSysboss\0/\0"s, other_address,
       "ENG/Sysboss", ""},
      {"combatnet", "\0ENG:Zq8-pLm2-vX7w-Kd4s\0alice\0unknown/57600\0"s, other_address, "ENG/alice", ""},
      // A secret member's tag in a form that carries no secret is still refused.
      {"a secret member's tag in brackets", "\0Sysboss\0[ENG]Sysboss\0ansi\0"s, loopback, "",
       "wrong secret for ENG"},
      {"a secret member from a member's address", "\0Sysboss\0ENGSysboss\0/\0"s, loopback, "",
       "wrong secret for ENG"},
      {"door_party on its listener",
       "\0Sysboss\0[DP]Sysboss\0ansi\0"s,
       {Ip("127.0.0.1"), "dp"},
       "DP/Sysboss",
       ""},
      {"no tag on a listener", "\0Sysboss\0Sysboss\0ansi\0"s, {{}, "DP"}, "DP/Sysboss", ""},
      {"another member's tag on a listener",
       "\0Sysboss\0[ARC]Sysboss\0ansi\0"s,
       {{}, "DP"},
       "",
       "the tag ARC on the listener of DP"},
      {"a secret member's good secret on a listener",
       "\0VRX:k3T9-wq8Z:Lm2p\0bob\0ansi\0"s,
       {{}, "DP"},
       "",
       "the tag VRX on the listener of DP"},
      {"a listener member on the shared port", "\0Sysboss\0[DP]Sysboss\0ansi\0"s, loopback, "",
       "DP away from its own listener"},
      {"a listener that is not a member's",
       "\0Sysboss\0[GLD]Sysboss\0ansi\0"s,
       {Ip("127.0.0.1"), "GLD"},
       "",
       "MEMBER=GLD names no listener member of members.cfg"},
      {"an unknown tag in brackets", "\0bob\0[XYZ]bob\0ansi\0"s, other_address, "", "unknown BBS tag XYZ"},
      {"a bracketed control character", "\0bob\0[\x1b[2J]bob\0ansi\0"s, other_address, "",
       "an unknown BBS tag"},
      // A name that merely looks like a tag is a name where the connection tells the member.
      {"a colon in a name on a listener", "\0Dr: Who\0Dr: Who\0ansi\0"s, {{}, "DP"}, "DP/Dr: Who", ""},
      {"a colon in a name from a member's address", "\0Dr: Who\0Dr: Who\0ansi\0"s, loopback, "GLD/Dr: Who",
       ""},
  };
  const std::vector<MemberBbs> members = Members();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Admission a = AdmitCaller(Captured(c.bytes), members, c.origin);
    // An empty name marks a case that must be refused. The variant is asserted first, because
    // std::get on the wrong alternative throws.
    if (c.admitted.empty()) {
      ASSERT_TRUE(std::holds_alternative<Refusal>(a));
      EXPECT_EQ(std::get<Refusal>(a).reason, c.refusal);
    } else {
      // The text after the assertion is evaluated only when it fails, and by then the variant
      // holds the Refusal that is read there.
      ASSERT_TRUE(std::holds_alternative<DoorServerCaller>(a)) << std::get<Refusal>(a).reason;
      EXPECT_EQ(std::get<DoorServerCaller>(a).user_name, c.admitted);
    }
  }
}

// Two members behind one address (two BBSes on one host): only a tag tells them apart.
TEST(DoorServerCaller, AnAddressOfTwoMembersNeedsTheTag) {
  std::vector<MemberBbs> members = Members();
  members.push_back(std::get<std::vector<MemberBbs>>(ParseMembers("TWIN from=127.0.0.0/8 30\n", "m.cfg"))[0]);
  const CallerOrigin loopback{Ip("127.0.0.1"), ""};
  // With one member at the address the same handshake would be admitted as that member's. With two
  // there is no telling whose caller it is, so it is refused rather than given to the first match.
  const Admission untagged = AdmitCaller(Captured("\0bob\0bob\0ansi\0"s), members, loopback);
  ASSERT_TRUE(std::holds_alternative<Refusal>(untagged));
  EXPECT_EQ(std::get<Refusal>(untagged).reason, "no member's tag from an address of several members");
  // The tag glued to the name settles it: "TWINbob" is TWIN's caller "bob".
  const Admission tagged = AdmitCaller(Captured("\0bob\0TWINbob\0/\0"s), members, loopback);
  ASSERT_TRUE(std::holds_alternative<DoorServerCaller>(tagged));
  EXPECT_EQ(std::get<DoorServerCaller>(tagged).user_name, "TWIN/bob");
}

TEST(DoorServerCaller, TelnetForwardingAndTerminalsWithoutASpeed) {
  const std::vector<MemberBbs> members = Members();
  // The telnet flag comes from ARC's line in the members file; nothing in the handshake asks for
  // it.
  const Admission arc = AdmitCaller(Captured("\0Sysboss\0[ARC]Sysboss\0ansi\0"s), members, {{}, "ARC"});
  ASSERT_TRUE(std::holds_alternative<DoorServerCaller>(arc));
  EXPECT_TRUE(std::get<DoorServerCaller>(arc).telnet);
  // The terminal text "ansi" names no speed, so the caller gets 38400.
  EXPECT_EQ(std::get<DoorServerCaller>(arc).speed, "38400");
  // "xtrn=UTF8WAR" contains the letters UTF8 and still must not switch the caller to UTF-8 output.
  for (const char* terminal : {"/", "ansi", "xtrn=UTF8WAR", "xtrn=CORVANTA/9600"}) {
    SCOPED_TRACE(terminal);
    // The three texts are given directly, without the reader, and the origin is left empty: a
    // right secret is enough from an unknown address.
    const Admission a = AdmitCaller({"ENG:Zq8-pLm2-vX7w-Kd4s", "alice", terminal}, members, {});
    ASSERT_TRUE(std::holds_alternative<DoorServerCaller>(a));
    EXPECT_FALSE(std::get<DoorServerCaller>(a).utf8);  // a door code names a game, not a terminal
    EXPECT_FALSE(std::get<DoorServerCaller>(a).telnet);
  }
}

// Members' callers are named as tag, slash and user, such as "GLD/Sysboss". A drop-file name of
// that shape has its slash turned into a backslash, so a local "VRX/Name" cannot pass for a caller
// of VRX. Small letters count as a tag as well, and no member list is consulted: "AC/DC" is
// changed although no member has that tag.
TEST(DropFileUserName, NeverTakesAMembersCallersForm) {
  struct Case {
    const char* name;
    const char* mapped;
  };
  // The names left alone have something before the slash that cannot be a tag: a text with a
  // blank, nothing at all, or ten characters, which is too long.
  const Case cases[] = {
      {"VRX/Name", "VRX\\Name"},  {"vrx/velvet rose", "vrx\\velvet rose"},
      {"AC/DC", "AC\\DC"},        {"Velvet Rose", "Velvet Rose"},
      {"Sir Bob/2", "Sir Bob/2"},  // no tag has a blank
      {"/Name", "/Name"},         {"TOOLONGTAG/x", "TOOLONGTAG/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(DropFileUserName(c.name), c.mapped) << c.name;
}

}  // namespace
}  // namespace corvanta
