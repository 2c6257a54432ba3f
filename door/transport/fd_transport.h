// The caller's connection on Linux: the descriptors the BBS hands the door (standard input
// and output: a socket, pipe or pseudo-terminal), or one socket for both ways.
#pragma once

#include <string>
#include <string_view>

#include "door/transport/transport.h"

namespace corvanta {

class FdTransport final : public Transport {
 public:
  explicit FdTransport(int read_fd = 0, int write_fd = 1) : read_fd_(read_fd), write_fd_(write_fd) {}
  ~FdTransport() override { Close(); }
  FdTransport(const FdTransport&) = delete;
  FdTransport& operator=(const FdTransport&) = delete;

  // True when both descriptors can be used; a terminal goes into raw mode for the visit.
  bool Open() override;
  // Give the descriptors back as they were; they stay open for the BBS.
  void Close() override;
  void Send(std::string_view bytes) override;
  int ReadByte() override;
  bool NoCarrier() override;
  int PollFd() const override;

 private:
  void Drop() { dropped_ = true; }

  int read_fd_;
  int write_fd_;
  bool open_ = false;
  bool unusable_ = false;
  bool dropped_ = false;
  bool modem_lines_ = false;  // a serial line whose carrier-detect signal counts
  std::string received_;
  size_t next_ = 0;
};

}  // namespace corvanta
