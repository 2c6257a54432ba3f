// The door server's side of a member BBS's connection: members.cfg, the secret, who the
// caller is, and the handshake read from a real socket under the time limit.
#include "door/server/door_server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "door/server/door_server_caller.h"
#include "door/server/member_bbses.h"
#include "door/server/secret_check.h"
#include "support/fakes.h"
#include "tcp_pair.h"

namespace corvanta {
namespace {

using namespace std::string_literals;
using testing::FakeClock;

// The first secret holds a colon of its own, so the caller tests can tell a split at the first
// colon from a split at the last. The second entry's name equals its tag, which is what a line
// without a name becomes.
const std::vector<MemberBbs> kMembers = {
    {.tag = "VRX", .secret = "k3T9-wq8Z:Lm2p", .minutes = 60, .name = "Vertrauen BBS"},
    {.tag = "drg", .secret = "Jq0qN0rAhD8lGj6k", .minutes = 45, .name = "drg"},
};

TEST(MembersFile, ReadsTheMembersAsTheSysopLinesThemUp) {
  // One text mixes what a hand-edited file may hold: CR LF and bare LF ends, spaces and tabs
  // between fields, a blank line, an indented remark, spaces after a name and no end on the last
  // line. The name is the rest of the line, so "Vertrauen BBS" keeps its inner space. The drg line
  // stops after 45, and its tag serves as the name.
  const std::string text =
      "# tag  secret            minutes  name\r\n"
      "VRX     k3T9-wq8Z:Lm2p    60       Vertrauen BBS  \r\n"
      "\r\n"
      "   # a member who left\n"
      "\tdrg\tJq0qN0rAhD8lGj6k\t45";
  const MembersFile file = ParseMembers(text, "members.cfg");
  ASSERT_TRUE(std::holds_alternative<std::vector<MemberBbs>>(file));
  EXPECT_EQ(std::get<std::vector<MemberBbs>>(file), kMembers);
  // The comparison is of addresses: FindMember points into the vector it is given, so the result
  // lasts no longer than that vector. Case is ignored, but "VR" shows that the start of a tag is
  // not enough.
  EXPECT_EQ(FindMember(kMembers, "vrx"), &kMembers[0]);
  EXPECT_EQ(FindMember(kMembers, "DRG"), &kMembers[1]);
  EXPECT_EQ(FindMember(kMembers, "VR"), nullptr);
}

TEST(MembersFile, ABadLineIsNamedAndItsSecretNeverShown) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"VRX sEcReT1\n", "members.cfg line 1: the minutes per visit are missing"},
      {"VRX\n", "members.cfg line 1: the secret, from= or listener is missing"},
      {"# ok\nVRX sEcReT1 60\nTOOLONGTAG sEcReT1 60\n",
       "members.cfg line 3: the tag must be 1 to 8 letters or digits"},
      {"V-X sEcReT1 60\n", "members.cfg line 1: the tag must be 1 to 8 letters or digits"},
      {"VRX sEcReT1 0\n", "members.cfg line 1: the minutes per visit must be a whole number from 1 to 999"},
      {"VRX sEcReT1 1000\n",
       "members.cfg line 1: the minutes per visit must be a whole number from 1 to 999"},
      {"VRX sEcReT1 6O\n", "members.cfg line 1: the minutes per visit must be a whole number from 1 to 999"},
      {"VRX sEcReT1\x7f 60\n", "members.cfg line 1: the secret holds a control character"},
      {"VRX sEcReT1 60 Bad\x1b[2JName\n", "members.cfg line 1: the name holds a control character"},
      {"VRX sEcReT1 60\nvrx sEcReT2 30\n", "members.cfg line 2: the tag vrx is listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MembersFile file = ParseMembers(c.text, "members.cfg");
    ASSERT_TRUE(std::holds_alternative<MembersFileError>(file));
    const std::string& message = std::get<MembersFileError>(file).message;
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(message.find("sEcReT"), std::string::npos);
  }
  // Every cut of a good file reads as members or as a named line, never anything worse.
  const std::string good = "# members\r\nVRX k3T9-wq8Z:Lm2p 60 Vertrauen BBS\r\ndrg Jq0qN0rAhD8lGj6k 45\r\n";
  // The range takes in both the empty text and the whole file. Some cuts leave a different but
  // valid member: one that ends after the 6 of 60 gives VRX 6 minutes. So the loop doesn't ask for
  // an error at each cut, only that an error names its line.
  for (size_t cut = 0; cut <= good.size(); ++cut) {
    const MembersFile file = ParseMembers(good.substr(0, cut), "members.cfg");
    if (const auto* error = std::get_if<MembersFileError>(&file)) {
      EXPECT_EQ(error->message.rfind("members.cfg line ", 0), 0U) << cut;
    }
  }
  // No members at all is a file that admits nobody, not an error.
  EXPECT_TRUE(std::get<std::vector<MemberBbs>>(ParseMembers("# none yet\n", "members.cfg")).empty());
}

TEST(SecretCheck, OnlyTheWholeSecretMatches) {
  struct Case {
    std::string_view given;
    bool matches;
  };
  // The near misses differ in one way each: the case of the last letter, one character short, one
  // too many, or a wrong first character. The extra k repeats the secret's first character, so a
  // comparison that wrapped round without checking the length would accept it.
  const Case cases[] = {
      {"k3T9-wq8Z", true},   {"k3T9-wq8z", false},          {"k3T9-wq8", false},
      {"k3T9-wq8Zk", false}, {"k3T9-wq8Zk3T9-wq8Z", false},  // the wrap round the secret makes no match
      {"", false},           {"x3T9-wq8Z", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(SecretsMatch(c.given, "k3T9-wq8Z"), c.matches);
  }
  EXPECT_TRUE(SecretsMatch("", ""));
  EXPECT_FALSE(SecretsMatch("a", ""));
}

// What a complete handshake from a member's menu entry becomes.
Admission Admit(std::string client, std::string server, std::string terminal = "ansi/38400") {
  // The fields go in the order in which the handshake carries them: client name, server name,
  // terminal.
  return AdmitCaller({std::move(client), std::move(server), std::move(terminal)}, kMembers, {});
}

TEST(DoorServerCaller, AMembersCallerIsTagAndName) {
  // The client field splits at its first colon into VRX and k3T9-wq8Z:Lm2p. The server field loses
  // its outer spaces, gets the tag in front, and its first word becomes the first name. Minutes
  // and BBS name come from the member's entry, and the speed is what follows the slash in the
  // terminal.
  const Admission a = Admit("VRX:k3T9-wq8Z:Lm2p", "  Velvet Rose ", "ansi/19200");
  EXPECT_EQ(a, Admission(DoorServerCaller{.user_name = "VRX/Velvet Rose",
                                          .first_name = "Velvet",
                                          .minutes = 60,
                                          .bbs_name = "Vertrauen BBS",
                                          .speed = "19200",
                                          .utf8 = false}));
  // The same name from another member is another caller; the tag is spelled as members.cfg has it.
  const Admission b = Admit("DRG:Jq0qN0rAhD8lGj6k", "Velvet Rose", "xterm");
  ASSERT_TRUE(std::holds_alternative<DoorServerCaller>(b));
  EXPECT_EQ(std::get<DoorServerCaller>(b).user_name, "drg/Velvet Rose");
  EXPECT_EQ(std::get<DoorServerCaller>(b).minutes, 45);
  // "xterm" has no slash and so no speed; 38400 is the value used instead.
  EXPECT_EQ(std::get<DoorServerCaller>(b).speed, "38400");
  // Sent the other way round, as some packages do, it is the same caller.
  const Admission swapped = Admit("Velvet Rose", "VRX:k3T9-wq8Z:Lm2p", "ansi/19200");
  EXPECT_EQ(swapped, a);
}

TEST(DoorServerCaller, RefusedWithAReasonThatNeverQuotesASecret) {
  struct Case {
    std::string client, server, reason;
  };
  // A bare VRX is a known tag lacking its secret, while a bare "velvet" is no tag at all. With a
  // colon in both fields and neither tag known, the client field's tag is the one reported, in
  // capitals. A tag with control characters is left out of the reason, which therefore stays on
  // one line. The name of 41 characters is one over the limit.
  const Case cases[] = {
      {"VRX:k3T9-wq8Z:Lm2q", "Velvet Rose", "wrong secret for VRX"},
      {"VRX:", "Velvet Rose", "wrong secret for VRX"},
      {"VRX", "Velvet Rose", "wrong secret for VRX"},  // the tag alone gives no secret
      {":k3T9-wq8Z:Lm2p", "Velvet Rose", "no BBS tag"},
      {"velvet", "Velvet Rose", "no BBS tag"},
      {"Velvet Rose", "VRX:k3T9-wq8Z:Lm2q", "wrong secret for VRX"},
      {"Dr: Who", "ABC:k3T9-wq8Z:Lm2p", "unknown BBS tag DR"},
      {"ABC:k3T9-wq8Z:Lm2p", "Velvet Rose", "unknown BBS tag ABC"},
      {"A\r\nB:x", "Velvet Rose", "an unknown BBS tag"},
      {"VRX:k3T9-wq8Z:Lm2p", "   ", "no user name from VRX"},
      {"VRX:k3T9-wq8Z:Lm2p", "Velvet\r\nRose", "a control character in the user name from VRX"},
      {"VRX:k3T9-wq8Z:Lm2p", std::string(41, 'v'), "a user name longer than 40 characters from VRX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client + " / " + c.server);
    const Admission a = Admit(c.client, c.server);
    ASSERT_TRUE(std::holds_alternative<Refusal>(a));
    EXPECT_EQ(std::get<Refusal>(a).reason, c.reason);
  }
}

TEST(DoorServerCaller, OnlyWrongCredentialsCountAsGuesses) {
  struct Case {
    std::string client, server;
    bool guess;
  };
  // The dividing line is the secret: a refusal before it has matched is a guess, one for the name
  // after it has matched is not.
  const Case cases[] = {
      {"VRX:k3T9-wq8Z:Lm2q", "Velvet Rose", true},
      {"ABC:k3T9-wq8Z:Lm2p", "Velvet Rose", true},
      {"velvet", "Velvet Rose", true},
      // The member's own caller with a name the door cannot take: no guess by the member.
      {"VRX:k3T9-wq8Z:Lm2p", "Velvet\r\nRose", false},
      {"VRX:k3T9-wq8Z:Lm2p", std::string(41, 'v'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client + " / " + c.server);
    const Admission a = Admit(c.client, c.server);
    ASSERT_TRUE(std::holds_alternative<Refusal>(a));
    EXPECT_EQ(std::get<Refusal>(a).guess, c.guess);
  }
}

TEST(DoorServerCaller, ATerminalNamingUtf8GetsUtf8) {
  struct Case {
    std::string_view terminal;
    bool utf8;
  };
  // The spelling may be utf8, utf-8 or utf_8 in either case, anywhere in the part before the
  // slash.
  const Case cases[] = {
      {"xterm-utf8/38400", true}, {"UTF-8", true},       {"linux.UTF_8", true}, {"ansi/38400", false},
      {"ansi-bbs", false},        {"vt100/utf8", false},  // the speed part names no terminal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    EXPECT_EQ(TerminalWantsUtf8(c.terminal), c.utf8);
  }
}

// A connected socket pair: the door's end and the member BBS's end.
struct Connection {
  // EXPECT and not ASSERT, because a fatal assertion returns from its function and GoogleTest
  // allows that only in void functions, not in constructors.
  Connection() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
  ~Connection() {
    for (int fd : fds) {
      if (fd >= 0) close(fd);
    }
  }
  void BbsSends(const std::string& bytes) {
    // The few bytes wait in the socket's buffer until the door's end reads them, so one thread can
    // play both ends. A failed ASSERT leaves only this helper, and the test goes on.
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void BbsHangsUp() {
    close(fds[1]);
    // The -1 keeps the destructor from closing the same number twice, when it might already belong
    // to another file.
    fds[1] = -1;
  }
  int door() const { return fds[0]; }
  int fds[2] = {-1, -1};
};

TEST(ReceiveHandshake, TakesTheHandshakeAndLeavesTheTyping) {
  Connection c;
  FakeClock clock;
  clock.next_input_at = [] { return 0.0; };  // what was sent is there at once
  // The s suffix is essential: as a plain C string this would end at its first NUL and be empty.
  // One NUL opens the handshake and one ends each of the three fields; the q after them is the
  // caller's first key.
  c.BbsSends("\0VRX:k3T9-wq8Z:Lm2p\0Velvet Rose\0ansi/38400\0q"s);
  const HandshakeWait wait = ReceiveHandshake(c.door(), clock, kHandshakeMilliseconds);
  EXPECT_EQ(wait.result, HandshakeWait::Result::kComplete);
  EXPECT_EQ(wait.handshake, (RloginHandshake{"VRX:k3T9-wq8Z:Lm2p", "Velvet Rose", "ansi/38400"}));
  char rest = 0;
  // The q must still be in the socket, so ReceiveHandshake may not read ahead past the last NUL.
  EXPECT_EQ(read(c.door(), &rest, 1), 1);
  EXPECT_EQ(rest, 'q');
}

TEST(ReceiveHandshake, CutSilentAndMalformedEachSayWhy) {
  {
    SCOPED_TRACE("cut in the middle");
    Connection c;
    FakeClock clock;
    clock.next_input_at = [] { return 0.0; };
    c.BbsSends("\0VRX:k3T9-wq8Z:Lm2p\0Velv"s);
    // The bytes already sent can still be read after the close; the end of the stream comes behind
    // them, which makes this a cut and not a silence.
    c.BbsHangsUp();
    const HandshakeWait wait = ReceiveHandshake(c.door(), clock, kHandshakeMilliseconds);
    EXPECT_EQ(wait.result, HandshakeWait::Result::kCut);
    EXPECT_EQ(wait.problem, "the handshake was cut off");
  }
  {
    SCOPED_TRACE("a silent peer");
    Connection c;
    FakeClock clock;
    const HandshakeWait wait = ReceiveHandshake(c.door(), clock, kHandshakeMilliseconds);
    EXPECT_EQ(wait.result, HandshakeWait::Result::kSilent);
    EXPECT_EQ(wait.problem, "no handshake within 5 seconds");
    EXPECT_GE(clock.Elapsed(), 5.0);
    EXPECT_LT(clock.Elapsed(), 5.001);  // to the millisecond, not the next whole second
  }
  {
    SCOPED_TRACE("a slow peer runs out of time too");
    Connection c;
    FakeClock clock;
    double at = 0;
    // Each call moves the arrival on, to 3, then 6 seconds. The second byte is thus too late for
    // the 5 second limit, although no gap is longer than 3. A limit started afresh for each byte
    // would never run out here.
    clock.next_input_at = [&] { return at += 3; };  // a byte every three seconds
    c.BbsSends("\0VRX:k3T9"s);
    const HandshakeWait wait = ReceiveHandshake(c.door(), clock, kHandshakeMilliseconds);
    EXPECT_EQ(wait.result, HandshakeWait::Result::kSilent);
  }
  {
    SCOPED_TRACE("junk first: one byte is read, no more");
    Connection c;
    FakeClock clock;
    clock.next_input_at = [] { return 0.0; };
    c.BbsSends("GET / HTTP/1.0\r\n\r\n");
    const HandshakeWait wait = ReceiveHandshake(c.door(), clock, kHandshakeMilliseconds);
    EXPECT_EQ(wait.result, HandshakeWait::Result::kMalformed);
    EXPECT_EQ(wait.problem, "the handshake does not start with a NUL");
    char next = 0;
    EXPECT_EQ(read(c.door(), &next, 1), 1);
    // The G was read and refused, and the E of GET is next in line.
    EXPECT_EQ(next, 'E');
  }
}

TEST(PeerAddress, NamesTheOtherEnd) {
  Connection local;
  EXPECT_EQ(PeerAddress(local.door()), "a local socket");
  int pipe_fds[2];
  // A pipe is a descriptor but not a socket, so it has no peer to ask for.
  ASSERT_EQ(pipe(pipe_fds), 0);
  EXPECT_EQ(PeerAddress(pipe_fds[0]), "an unknown peer");
  close(pipe_fds[0]);
  close(pipe_fds[1]);

  // A TCP connection over the loopback, as a member BBS's would arrive.
  const testing::TcpPair tcp;
  ASSERT_GE(tcp.door_fd, 0);
  sockaddr_in far_address{};
  socklen_t length = sizeof far_address;
  // The far end's own address is what the door's end sees as its peer. The port is read back here,
  // and ntohs turns it from network order into the number that is printed.
  ASSERT_EQ(getsockname(tcp.far_fd, reinterpret_cast<sockaddr*>(&far_address), &length), 0);
  EXPECT_EQ(PeerAddress(tcp.door_fd), "127.0.0.1:" + std::to_string(ntohs(far_address.sin_port)));
}

}  // namespace
}  // namespace corvanta
