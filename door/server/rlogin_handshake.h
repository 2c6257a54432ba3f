// The opening of an rlogin connection (RFC 1282): a NUL, then the client's user name, the
// server's user name and the terminal type with its speed, each ended by a NUL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvanta {

struct RloginHandshake {
  std::string client_user;  // a member BBS puts its tag and secret here
  std::string server_user;  // the caller's user name on that BBS
  std::string terminal;     // "ansi/38400"
  bool operator==(const RloginHandshake&) const = default;
};

// Reads the handshake from the bytes as they arrive; nothing after its last NUL is taken.
class RloginHandshakeReader {
 public:
  enum class Status { kIncomplete, kComplete, kMalformed };

  // Longest text a field may hold; a real one is a few dozen bytes.
  static constexpr size_t kLongestField = 255;

  // Take bytes until the handshake is complete or malformed; returns how many were taken,
  // so the rest (the caller's first keys) stays for the connection.
  size_t Feed(std::string_view bytes);

  Status status() const { return status_; }
  // The three texts, once complete.
  const RloginHandshake& handshake() const { return handshake_; }
  // Why a malformed handshake is, for the log (it never quotes a received byte).
  std::string_view problem() const { return problem_; }

 private:
  void Fail(std::string_view problem);

  Status status_ = Status::kIncomplete;
  RloginHandshake handshake_;
  int field_ = -1;  // -1 before the leading NUL, then 0, 1, 2
  std::string_view problem_;
};

}  // namespace corvanta
