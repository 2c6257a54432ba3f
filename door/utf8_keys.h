// A caller whose terminal speaks UTF-8 (the command-line word UTF8): the keys it sends are
// read back into the code page the door works in, one byte for each character typed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "door/transport.h"

namespace corvanta {

class Utf8KeysTransport final : public Transport {
 public:
  explicit Utf8KeysTransport(std::unique_ptr<Transport> link) : link_(std::move(link)) {}

  bool Open() override { return link_->Open(); }
  void Close() override { link_->Close(); }
  // The door's output is made UTF-8 before it gets here.
  void Send(std::string_view bytes) override { link_->Send(bytes); }
  // The CP437 byte of the next whole character received; characters the code page lacks
  // and bytes that belong to no character are left out.
  int ReadByte() override;
  bool NoCarrier() override { return link_->NoCarrier(); }
  int PollFd() const override { return link_->PollFd(); }

 private:
  // The code-page byte this byte completes, or -1 (incomplete, malformed or unmappable).
  int Take(uint8_t byte);

  std::unique_ptr<Transport> link_;
  char32_t code_point_ = 0;
  char32_t smallest_ = 0;  // below this the character was encoded too long: malformed
  int missing_ = 0;        // continuation bytes still to come
};

}  // namespace corvanta
