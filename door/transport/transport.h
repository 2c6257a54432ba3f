// The caller's connection: bytes in and out, and whether the carrier is still there.
#pragma once

#include <string_view>

namespace corvanta {

class Transport {
 public:
  virtual ~Transport() = default;
  // Open the connection; false when it cannot be used (the FOSSIL driver's missing answer).
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Send every byte, retrying partial writes; a failed write drops the carrier.
  virtual void Send(std::string_view bytes) = 0;
  // The next received byte, or -1 at once when none is waiting.
  virtual int ReadByte() = 0;
  virtual bool NoCarrier() = 0;
  // Descriptor to wait on in poll, or -1.
  virtual int PollFd() const = 0;
};

}  // namespace corvanta
