// A caller whose terminal speaks UTF-8 (the command-line word UTF8): the keys it sends are
// read back into the code page the door works in, one byte for each character typed.
#pragma once

#include "door/text/cp437.h"
#include "door/transport/transport_layer.h"

namespace corvanta {

// The door's output is made UTF-8 before it gets here, so it goes through as it is.
class Utf8KeysTransport final : public TransportLayer {
 public:
  using TransportLayer::TransportLayer;

  // The CP437 byte of the next whole character received; characters the code page lacks
  // and bytes that belong to no character are left out.
  int ReadByte() override;

 private:
  Utf8ToCp437 decoder_;
};

}  // namespace corvanta
