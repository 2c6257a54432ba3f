#include "door/keys/caller_bytes.h"

#include "door/keys/key_decoder.h"

namespace corvanta {
namespace {

// A sequence longer than this is garbage; dropping it ends there.
constexpr size_t kLongestSequence = 32;

}  // namespace

int CallerBytes::Take(int byte) {
  if (!escape_.empty()) {
    escape_ += static_cast<char>(byte);
    size_t length = 0;
    const EscapeScan scan = ScanEscapeSequence(escape_, length);
    if (scan == EscapeScan::kIncomplete && escape_.size() < kLongestSequence) return -1;
    escape_.clear();
    // The byte that broke a sequence is the caller's next key.
    if (scan != EscapeScan::kNotSequence) return -1;
  }
  if (byte == kEsc) {
    escape_.assign(1, static_cast<char>(kEsc));
    return -1;
  }
  if (byte == kDelete) return kBackspace;
  if (byte == 0 || byte == kLineFeed || byte >= 128) return -1;
  return byte;
}

}  // namespace corvanta
