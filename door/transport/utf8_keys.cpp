#include "door/transport/utf8_keys.h"

namespace corvanta {

int Utf8KeysTransport::ReadByte() {
  for (;;) {
    const int byte = link_->ReadByte();
    if (byte < 0) return byte;
    const int key = decoder_.Take(static_cast<uint8_t>(byte));
    if (key >= 0) return key;
  }
}

}  // namespace corvanta
