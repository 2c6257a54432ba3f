// A caller whose terminal speaks UTF-8 (the command-line word UTF8): the keys it sends are
// read back into the code page the door works in, one byte for each character typed.
#pragma once

#include <cstdint>

#include "door/transport_layer.h"

namespace corvanta {

// The door's output is made UTF-8 before it gets here, so it goes through as it is.
class Utf8KeysTransport final : public TransportLayer {
 public:
  using TransportLayer::TransportLayer;

  // The CP437 byte of the next whole character received; characters the code page lacks
  // and bytes that belong to no character are left out.
  int ReadByte() override;

 private:
  // The code-page byte this byte completes, or -1 (incomplete, malformed or unmappable).
  int Take(uint8_t byte);

  char32_t code_point_ = 0;
  char32_t smallest_ = 0;  // below this the character was encoded too long: malformed
  int missing_ = 0;        // continuation bytes still to come
};

}  // namespace corvanta
