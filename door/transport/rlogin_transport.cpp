#include "door/transport/rlogin_transport.h"

#include <array>

namespace corvanta {
namespace {

// A window-size message: this marker, then rows, columns, width and height in pixels, two
// bytes each. The door draws on 80 x 25 whatever the window, so the sizes are unused.
constexpr std::array<uint8_t, 4> kMarker = {0xFF, 0xFF, 's', 's'};
constexpr size_t kSizeBytes = 8;

}  // namespace

int RloginTransport::ReadByte() {
  while (ready_.empty()) {
    const int byte = link_->ReadByte();
    if (byte < 0) return byte;
    Take(static_cast<uint8_t>(byte));
  }
  const uint8_t byte = ready_.front();
  ready_.pop_front();
  return byte;
}

void RloginTransport::Take(uint8_t byte) {
  if (size_bytes_left_ > 0) {
    --size_bytes_left_;
    return;
  }
  held_.push_back(byte);
  // Give up held bytes from the front until what is left could still begin the marker.
  for (;;) {
    bool begins = true;
    for (size_t i = 0; i < held_.size(); ++i) begins = begins && held_[i] == kMarker[i];
    if (begins) break;
    ready_.push_back(held_.front());
    held_.pop_front();
  }
  if (held_.size() == kMarker.size()) {
    held_.clear();
    size_bytes_left_ = kSizeBytes;
  }
}

}  // namespace corvanta
