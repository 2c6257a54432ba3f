// A door-server visit (the command-line word RLOGIN): a member BBS connects its caller to
// this one game over rlogin, with the connection on standard input and output (systemd's
// socket activation with Accept=yes, or inetd). No drop file is read or written.
#pragma once

#include <string>

#include "door/door.h"
#include "door/server/rlogin_handshake.h"
#include "door/system/clock.h"

namespace corvanta {

// A connection has this long to send its whole handshake: long enough for a member BBS
// across the world, short enough that slow strangers cannot hold the door server's places.
inline constexpr int64_t kHandshakeMilliseconds = 5000;

struct HandshakeWait {
  enum class Result { kComplete, kMalformed, kCut, kSilent };
  Result result = Result::kSilent;
  RloginHandshake handshake;
  std::string problem;  // for the log, when not complete
};

// Read the handshake from `fd` as it arrives, one byte at a time so that nothing after it
// is taken from the connection, until it is whole, malformed, cut off by a hang-up, or
// `milliseconds` have passed on `clock`'s monotonic reading.
HandshakeWait ReceiveHandshake(int fd, Clock& clock, int64_t milliseconds);

// The other end of the connection for the log: "192.0.2.7:40112", "[2001:db8::5]:40112",
// "a local socket", or "an unknown peer" when standard input is no socket.
std::string PeerAddress(int fd);

// Take the handshake, check it against members.cfg and fill the door state for the visit
// (the caller "TAG/User Name", the member's minutes). A connection that does not pass is
// told so in one line and closed, and VisitRefused is thrown: nothing else has happened.
// `listener_tag` is the member whose own listener took the connection (MEMBER=TAG), or empty.
void DoorServerSetUp(Door& door, const ClockTime& now, const std::string& listener_tag);

}  // namespace corvanta
