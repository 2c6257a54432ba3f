// An rlogin connection once its handshake is done: the bytes go both ways as they are
// (no command byte, so 255 is a plain byte), except the window-size messages an rlogin
// client sends, which are taken out of what the caller types.
#pragma once

#include <cstdint>
#include <deque>

#include "door/transport/transport_layer.h"

namespace corvanta {

class RloginTransport final : public TransportLayer {
 public:
  using TransportLayer::TransportLayer;

  // The next byte the caller typed. The bytes that may begin a window-size message are held
  // until the message is whole (and dropped) or turns out to be typing (and passed on).
  int ReadByte() override;

 private:
  // Match one received byte against the message; bytes that are typing go to ready_.
  void Take(uint8_t byte);

  std::deque<uint8_t> held_;    // a possible start of the message's marker
  size_t size_bytes_left_ = 0;  // the message's window sizes still to drop
  std::deque<uint8_t> ready_;   // typing, in the order received
};

}  // namespace corvanta
