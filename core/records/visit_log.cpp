#include "core/records/visit_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "door/file_layer.h"

namespace corvanta {

VisitLog::VisitLog(const std::string& path) {
  std::string resolved = ResolvePath(path).string();
  fd_ = ::open(resolved.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    throw FileError(ErrorCodeFor(errno), resolved, "cannot open " + resolved + ": " + std::strerror(errno));
  }
}

VisitLog::~VisitLog() {
  if (fd_ >= 0) ::close(fd_);
}

void VisitLog::Write(const std::string& line) {
  // One write per line, so the lines of several nodes never mix. The log is a record of
  // milestones only: a full disk must not end a visit, so a failed write is let go.
  std::string bytes = line + "\r\n";
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace corvanta
