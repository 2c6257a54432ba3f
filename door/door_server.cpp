#include "door/door_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "door/connection.h"
#include "door/door_server_caller.h"
#include "door/file_layer.h"
#include "door/hangup_signals.h"
#include "door/local_screen.h"
#include "door/member_bbses.h"
#include "door/write_all.h"

namespace corvanta {
namespace {

// After the refusal the connection is drained this long, so that the caller's program
// reads the line before the close (closing on unread bytes resets a TCP connection).
constexpr double kLingerSeconds = 2;

// What the refused connection is told, one line each.
constexpr std::string_view kSilentText = "No rlogin handshake arrived within 10 seconds.";
constexpr std::string_view kMalformedText = "Bad rlogin handshake: this door server speaks rlogin only.";
constexpr std::string_view kDeniedText = "Access denied: this BBS is not a member of the door server.";
constexpr std::string_view kNotReadyText = "The door server is not ready; please try again later.";

// Seconds from `start` to now on the clock.
double SecondsSince(Clock& clock, int32_t start) {
  return SecondsBetween(start, SecondsSinceMidnight(clock.Now()));
}

// Tell the connection why in one line and close our side. Before the handshake is answered,
// an rlogin client takes a leading byte 1 as "refused, here is why".
void CloseRefused(const CallerFds& fds, Clock& clock, std::string_view text) {
  // A connection already gone is closed all the same.
  WriteAll(fds.write_fd, "\x01" + std::string(text) + "\r\n");
  shutdown(fds.write_fd, SHUT_WR);
  const int32_t start = SecondsSinceMidnight(clock.Now());
  char discard[4096];
  while (SecondsSince(clock, start) < kLingerSeconds) {
    if (!clock.WaitReadable({fds.read_fd}, kLingerSeconds - SecondsSince(clock, start))) break;
    const ssize_t n = read(fds.read_fd, discard, sizeof discard);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
  }
}

// The connection being checked, and who is at its other end.
struct Connection {
  CallerFds fds;
  std::string peer;
};

// Refuse the connection: the line to the caller, the reason on the local screen (standard
// error without a console), and the line for the visit log thrown to the game.
[[noreturn]] void Refuse(Door& door, const Connection& connection, std::string_view text,
                         const std::string& reason) {
  CloseRefused(connection.fds, door.clock, text);
  const ClockTime now = door.clock.Now();
  const std::string line = "Rlogin from " + connection.peer + " refused on " + DateText(now) + " at " +
                           TimeText(now) + ": " + reason + ".";
  LocalLine(door, {{.text = line}});
  throw VisitRefused{line};
}

void FillState(DoorState& s, const DoorServerCaller& caller, const ClockTime& now) {
  s.DoorServer = true;
  s.TelnetMode = caller.telnet;  // rlogin itself has no command bytes to take out
  s.Utf8Caller = s.Utf8Caller || caller.utf8;
  s.UserName = caller.user_name;
  s.FirstName = caller.first_name;
  s.MinutesAllowed = caller.minutes;
  s.BbsName = caller.bbs_name;
  s.Speed = caller.speed;
  s.PortSpeed = caller.speed;
  s.TimesOn = 1;
  s.Node = 1;
  s.IsSysop = false;
  s.LogonTime = HourMinuteText(now);
  s.LogonMinute = MinuteOfDay(now);
}

}  // namespace

HandshakeWait ReceiveHandshake(int fd, Clock& clock, double seconds) {
  const auto ended = [](HandshakeWait::Result result, std::string problem) {
    HandshakeWait wait;
    wait.result = result;
    wait.problem = std::move(problem);
    return wait;
  };
  RloginHandshakeReader reader;
  const int32_t start = SecondsSinceMidnight(clock.Now());
  while (reader.status() == RloginHandshakeReader::Status::kIncomplete) {
    if (HangupSignalled()) return ended(HandshakeWait::Result::kCut, "hung up during the handshake");
    const double left = seconds - SecondsSince(clock, start);
    if (left <= 0 || !clock.WaitReadable({fd}, left)) {
      if (SecondsSince(clock, start) < seconds) continue;  // a signal woke the wait early
      return ended(HandshakeWait::Result::kSilent,
                   "no handshake within " + std::to_string(static_cast<int>(seconds)) + " seconds");
    }
    char byte = 0;
    const ssize_t n = read(fd, &byte, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return ended(HandshakeWait::Result::kCut, "the handshake was cut off");
    reader.Feed(std::string_view(&byte, 1));
  }
  if (reader.status() == RloginHandshakeReader::Status::kMalformed) {
    return ended(HandshakeWait::Result::kMalformed, std::string(reader.problem()));
  }
  HandshakeWait whole = ended(HandshakeWait::Result::kComplete, "");
  whole.handshake = reader.handshake();
  return whole;
}

std::string PeerAddress(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "an unknown peer";
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(v4.sin_port));
  }
  if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    const std::string port = std::to_string(ntohs(v6.sin6_port));
    // A listener on both families sees IPv4 callers as ::ffff:a.b.c.d; the sysop knows them as a.b.c.d.
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
      inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
      return std::string(text) + ":" + port;
    }
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    return "[" + std::string(text) + "]:" + port;
  }
  if (address.ss_family == AF_UNIX) return "a local socket";
  return "an unknown peer";
}

void DoorServerSetUp(Door& door, const ClockTime& now, const std::string& listener_tag) {
  const CallerFds fds = ChooseCallerFds(door.state);
  // Asked first: once the other end has closed, the connection no longer knows it.
  const Connection connection{fds, PeerAddress(fds.read_fd)};
  const CallerOrigin origin{PeerIp(fds.read_fd), listener_tag};
  const HandshakeWait wait = ReceiveHandshake(fds.read_fd, door.clock, kHandshakeSeconds);
  if (wait.result == HandshakeWait::Result::kSilent) Refuse(door, connection, kSilentText, wait.problem);
  if (wait.result != HandshakeWait::Result::kComplete) Refuse(door, connection, kMalformedText, wait.problem);

  auto members = LoadMembers(SystemEnvironment);
  if (const std::string* problem = std::get_if<std::string>(&members)) {
    Refuse(door, connection, kNotReadyText, *problem);
  }
  const Admission admission = AdmitCaller(wait.handshake, std::get<std::vector<MemberBbs>>(members), origin);
  if (const Refusal* refusal = std::get_if<Refusal>(&admission))
    Refuse(door, connection, kDeniedText, refusal->reason);

  WriteAll(fds.write_fd, std::string_view("\0", 1));  // the handshake is taken: the visit begins
  FillState(door.state, std::get<DoorServerCaller>(admission), now);
}

}  // namespace corvanta
