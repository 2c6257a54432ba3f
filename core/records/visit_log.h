// corvant.log: opened for appending when the visit starts, kept open for the run. A log
// grown past `rotate_at` bytes is renamed to corvant.log.1 when a visit opens it, replacing
// the one before unless a visit still writes to that one; nothing is ever deleted under a
// running visit.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "door/system/owned_fd.h"

namespace corvanta {

inline constexpr off_t kRotateLogAtBytes = 2'000'000;

class VisitLog {
 public:
  explicit VisitLog(const std::string& path, off_t rotate_at = kRotateLogAtBytes);
  // One line, CR LF; every byte outside printable text (controls, C1 bytes) written as \xNN.
  void Write(const std::string& line);

 private:
  OwnedFd fd_;
};

// The line as it goes into the log: control bytes, DEL and the C1 bytes 0x80 to 0x9F (which
// an 8-bit terminal reads as escapes) spelled \xNN, so that a name cannot rewrite the
// sysop's screen when he reads the log.
std::string LogSafe(std::string_view line);

}  // namespace corvanta
