#include "door/server/door_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "door/rendering/local_screen.h"
#include "door/server/door_server_caller.h"
#include "door/server/handshake_failures.h"
#include "door/server/ip_network.h"
#include "door/server/member_bbses.h"
#include "door/server/member_places.h"
#include "door/system/file_layer.h"
#include "door/system/hangup_signals.h"
#include "door/text/write_all.h"
#include "door/transport/connection.h"

namespace corvanta {
namespace {

// A refusal after a whole handshake stays on the caller's screen this long before the close:
// a BBS that redraws its menu the moment the door hangs up would wipe it at once.
constexpr int64_t kShownMilliseconds = 2000;
// Any other refusal is drained only this long after our side is closed, so that the
// caller's program reads the line before the close (closing on unread bytes resets a TCP
// connection) while a stranger cannot hold the connection open for free.
constexpr int64_t kDrainMilliseconds = 500;

// What the refused connection is told, one line each.
const std::string kSilentText =
    "No rlogin handshake arrived within " + std::to_string(kHandshakeMilliseconds / 1000) + " seconds.";
constexpr std::string_view kMalformedText = "Bad rlogin handshake: this door server speaks rlogin only.";
constexpr std::string_view kDeniedText = "Access denied: this BBS is not a member of the door server.";
constexpr std::string_view kNotReadyText = "The door server is not ready; please try again later.";
constexpr std::string_view kBackOffText = "Too many failed logons from this address; please try again later.";
constexpr std::string_view kFullText =
    "The door server is full for your BBS; please try again in a few minutes.";

// Read and throw away what the connection sends until it closes or `milliseconds` pass.
void Drain(int fd, Clock& clock, int64_t milliseconds) {
  const int64_t end = clock.MonotonicMilliseconds() + milliseconds;
  char discard[4096];
  for (int64_t left = milliseconds; left > 0; left = end - clock.MonotonicMilliseconds()) {
    if (!clock.WaitReadable({fd}, static_cast<double>(left) / 1000)) break;
    const ssize_t n = read(fd, discard, sizeof discard);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;
  }
}

// How long the refusal line is held before the close.
enum class Farewell { kBrief, kShown };

// Tell the connection why in one line and close our side. Before the handshake is answered,
// an rlogin client takes a leading byte 1 as "refused, here is why".
void CloseRefused(const CallerFds& fds, Clock& clock, std::string_view text, Farewell farewell) {
  // A connection already gone is closed all the same.
  WriteAll(fds.write_fd, "\x01" + std::string(text) + "\r\n");
  if (farewell == Farewell::kShown) Drain(fds.read_fd, clock, kShownMilliseconds);
  shutdown(fds.write_fd, SHUT_WR);
  Drain(fds.read_fd, clock, kDrainMilliseconds);
}

// The connection being checked, and who is at its other end.
struct Connection {
  CallerFds fds;
  std::string peer;     // address and port, for the log
  std::string address;  // whose failures are counted (see PeerOfFd); empty for no IP peer
};

// One change to the failure book; false when its file cannot be used, which never stops a
// connection.
bool UpdateFailureBookIfUsable(const std::function<bool(FailureBook&)>& change) {
  try {
    UpdateFailureBook(change);
    return true;
  } catch (const FileError&) {
    return false;
  }
}

// The log line's tail when refusals of the address went unlogged since its last line.
std::string UnloggedText(const LogTurn& turn) {
  if (turn.also_refused == 0) return "";
  const int64_t since = turn.since % 86400;
  const ClockTime at{.hour = static_cast<int>(since / 3600),
                     .minute = static_cast<int>(since / 60 % 60),
                     .second = static_cast<int>(since % 60)};
  return " (and " + std::to_string(turn.also_refused) + " more refused from this address since " +
         TimeText(at) + ")";
}

// Whether this refusal is logged: once a minute per address, with the count of the others.
LogTurn LogTurnFor(const Connection& connection, int64_t now) {
  if (connection.address.empty()) return {.log = true};
  LogTurn turn;
  const bool noted = UpdateFailureBookIfUsable([&](FailureBook& book) {
    turn = book.NoteRefusal(connection.address, now);
    return true;
  });
  if (!noted) return {.log = true};  // better a long log than a silent one
  return turn;
}

// Refuse the connection: the line to the caller, the reason on the local screen (standard
// error without a console), and the line for the visit log thrown to the game, unless the
// address had its line this minute.
[[noreturn]] void Refuse(Door& door, const Connection& connection, std::string_view text,
                         const std::string& reason, Farewell farewell = Farewell::kBrief) {
  CloseRefused(connection.fds, door.clock, text, farewell);
  const ClockTime now = door.clock.Now();
  const LogTurn turn = LogTurnFor(connection, SecondsSinceEpoch(now));
  if (!turn.log) throw VisitRefused{};
  const std::string line = "Rlogin from " + connection.peer + " refused on " + DateText(now) + " at " +
                           TimeText(now) + ": " + reason + "." + UnloggedText(turn);
  LocalLine(door, {{.text = line}});
  throw VisitRefused{line};
}

// Count wrong credentials against the address; a file that cannot be written lets it go.
void RecordFailure(const Connection& connection, int64_t now) {
  if (connection.address.empty()) return;
  UpdateFailureBookIfUsable([&](FailureBook& book) {
    book.RecordFailure(connection.address, now);
    return true;
  });
}

// What the book held for the address when its connection came.
struct AddressOnRecord {
  int64_t back_off = 0;  // seconds it must still wait before its next try is checked
  bool failed = true;    // wrong credentials on record, or a book that could not be read
};

AddressOnRecord LookUpAddress(const Connection& connection, int64_t now) {
  if (connection.address.empty()) return {.failed = false};
  try {
    FileLock lock(kFailuresFileName);
    const FailureBook book = FailureBook::Parse(ReadFile(kFailuresFileName).value_or(""));
    return {.back_off = book.BackOffLeft(connection.address, now),
            .failed = book.HasFailed(connection.address)};
  } catch (const FileError&) {
    return {};
  }
}

// An admitted address starts with a clean slate. The book is read again under its lock only
// when the look-up found failures to forgive: an address with none, the members' usual case,
// costs its connection one read. Failures another connection from the address records during
// this one's handshake are then forgiven by the next admission instead.
void Forgive(const Connection& connection, const AddressOnRecord& on_record) {
  if (!on_record.failed) return;
  UpdateFailureBookIfUsable([&](FailureBook& book) { return book.Forgive(connection.address); });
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

HandshakeWait ReceiveHandshake(int fd, Clock& clock, int64_t milliseconds) {
  const auto ended = [](HandshakeWait::Result result, std::string problem) {
    HandshakeWait wait;
    wait.result = result;
    wait.problem = std::move(problem);
    return wait;
  };
  RloginHandshakeReader reader;
  const int64_t end = clock.MonotonicMilliseconds() + milliseconds;
  while (reader.status() == RloginHandshakeReader::Status::kIncomplete) {
    if (HangupSignalled()) return ended(HandshakeWait::Result::kCut, "hung up during the handshake");
    const int64_t left = end - clock.MonotonicMilliseconds();
    if (left <= 0 || !clock.WaitReadable({fd}, static_cast<double>(left) / 1000)) {
      if (end - clock.MonotonicMilliseconds() > 0) continue;  // a signal woke the wait early
      return ended(HandshakeWait::Result::kSilent,
                   "no handshake within " + std::to_string(milliseconds / 1000) + " seconds");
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

namespace {

// The peer's address and port as the log shows them.
struct PeerOfFd {
  std::string address;
  std::string port;
  bool v6 = false;
  // Whose failures these are: the address, or for IPv6 its /64 network, which one
  // subscriber holds whole and could otherwise hop through.
  std::string counted_as;
};

PeerOfFd Described(const IpPeerEnd& peer) {
  in6_addr address{};
  std::memcpy(&address, peer.address.bytes.data(), sizeof address);
  const std::string port = std::to_string(peer.port);
  char text[INET6_ADDRSTRLEN] = {};
  // A listener on both families sees IPv4 callers as ::ffff:a.b.c.d; the sysop knows them as a.b.c.d.
  if (IN6_IS_ADDR_V4MAPPED(&address)) {
    inet_ntop(AF_INET, &address.s6_addr[12], text, sizeof text);
    return PeerOfFd{text, port, false, text};
  }
  inet_ntop(AF_INET6, &address, text, sizeof text);
  in6_addr network = address;
  std::fill(network.s6_addr + 8, network.s6_addr + 16, 0);
  char network_text[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, &network, network_text, sizeof network_text);
  return PeerOfFd{text, port, true, std::string(network_text) + "/64"};
}

std::string LogText(const PeerOfFd& peer) {
  return peer.v6 ? "[" + peer.address + "]:" + peer.port : peer.address + ":" + peer.port;
}

// The other end when it is no IP peer.
std::string NonIpPeerText(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 && address.ss_family == AF_UNIX) {
    return "a local socket";
  }
  return "an unknown peer";
}

}  // namespace

std::string PeerAddress(int fd) {
  const std::optional<IpPeerEnd> peer = PeerIp(fd);
  return peer ? LogText(Described(*peer)) : NonIpPeerText(fd);
}

void DoorServerSetUp(Door& door, const ClockTime& now, const std::string& listener_tag) {
  const CallerFds fds = ChooseCallerFds(door.state);
  // Asked first: once the other end has closed, the connection no longer knows it.
  const std::optional<IpPeerEnd> ip = PeerIp(fds.read_fd);
  const std::optional<PeerOfFd> peer = ip ? std::optional(Described(*ip)) : std::nullopt;
  const Connection connection{fds, peer ? LogText(*peer) : NonIpPeerText(fds.read_fd),
                              peer ? peer->counted_as : ""};
  const CallerOrigin origin{ip ? std::optional(ip->address) : std::nullopt, listener_tag};
  // An address that keeps guessing waits between tries; its connections cost one look-up.
  const AddressOnRecord on_record = LookUpAddress(connection, SecondsSinceEpoch(now));
  if (on_record.back_off > 0) {
    Refuse(door, connection, kBackOffText,
           "too many wrong logons from this address, " + std::to_string(on_record.back_off) +
               " seconds before its next try");
  }
  const HandshakeWait wait = ReceiveHandshake(fds.read_fd, door.clock, kHandshakeMilliseconds);
  if (wait.result == HandshakeWait::Result::kSilent) Refuse(door, connection, kSilentText, wait.problem);
  if (wait.result != HandshakeWait::Result::kComplete) Refuse(door, connection, kMalformedText, wait.problem);

  auto members = LoadMembers(SystemEnvironment);
  if (const std::string* problem = std::get_if<std::string>(&members)) {
    Refuse(door, connection, kNotReadyText, *problem, Farewell::kShown);
  }
  const Admission admission = AdmitCaller(wait.handshake, std::get<std::vector<MemberBbs>>(members), origin);
  if (const Refusal* refusal = std::get_if<Refusal>(&admission)) {
    if (refusal->guess) RecordFailure(connection, SecondsSinceEpoch(door.clock.Now()));
    Refuse(door, connection, kDeniedText, refusal->reason, Farewell::kShown);
  }
  const DoorServerCaller& caller = std::get<DoorServerCaller>(admission);
  // The member's tag is what comes before the "/" of its callers' names. The place is held
  // until the process ends, when the kernel gives it back.
  const std::string tag = caller.user_name.substr(0, caller.user_name.find('/'));
  if (TakeMemberPlace(tag) < 0) {
    Refuse(door, connection, kFullText,
           "all " + std::to_string(kPlacesPerMember) + " places for " + tag + " are taken", Farewell::kShown);
  }
  Forgive(connection, on_record);

  WriteAll(fds.write_fd, std::string_view("\0", 1));  // the handshake is taken: the visit begins
  FillState(door.state, caller, now);
}

}  // namespace corvanta
