#include "core/records/visit_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "door/system/file_layer.h"
#include "door/system/owned_fd.h"

namespace corvanta {
namespace {

// Rename a log past `rotate_at` bytes to "<log>.1". A visit that still writes to the old
// "<log>.1" holds a shared lock on it, and then the log grows on until that visit ends.
void RotateIfFull(const std::string& path, off_t rotate_at) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || info.st_size <= rotate_at) return;
  FileLock lock(path);
  // Another visit may have rotated it while this one waited.
  if (::stat(path.c_str(), &info) != 0 || info.st_size <= rotate_at) return;
  const std::string older = path + ".1";
  const OwnedFd held(::open(older.c_str(), O_RDONLY | O_CLOEXEC));
  if (held && ::flock(held.get(), LOCK_EX | LOCK_NB) != 0) return;
  ::rename(path.c_str(), older.c_str());  // should it fail, the log grows on
}

}  // namespace

std::string LogSafe(std::string_view line) {
  std::string safe;
  safe.reserve(line.size());
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F)) {
      safe += c;
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    safe += escaped;
  }
  return safe;
}

VisitLog::VisitLog(const std::string& path, off_t rotate_at) {
  std::string resolved = ResolvePath(path).string();
  RotateIfFull(resolved, rotate_at);
  fd_.Reset(::open(resolved.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (!fd_) {
    throw FileError(ErrorCodeFor(errno), resolved, "cannot open " + resolved + ": " + std::strerror(errno));
  }
  // Held for the run: no later rotation replaces this file while the visit writes to it.
  ::flock(fd_.get(), LOCK_SH);
}

void VisitLog::Write(const std::string& line) {
  // One write per line, so the lines of several nodes never mix. The log is a record of
  // milestones only: a full disk must not end a visit, so a failed write is let go.
  std::string bytes = LogSafe(line) + "\r\n";
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace corvanta
