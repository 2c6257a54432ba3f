// An open file descriptor with one owner, closed on every way out of the scope that holds it.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace corvanta {

class OwnedFd {
 public:
  OwnedFd() = default;
  // Takes `fd` over; -1 holds nothing (a file that is not there, say).
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.Release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~OwnedFd() { Reset(-1); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Close the one held, if any, and hold `fd` instead.
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Hand the descriptor to a new owner; this one holds nothing after.
  int Release() { return std::exchange(fd_, -1); }
  // Close now and say how: 0, or the errno of a failed close, which is where a file's last
  // write error may show. The descriptor is gone either way, as Linux frees it on any close.
  int Close() {
    if (fd_ < 0) return 0;
    return ::close(Release()) == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

}  // namespace corvanta
