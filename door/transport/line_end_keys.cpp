/*
 * Reduces CR LF and a lone LF to one CR.
 */
#include "door/transport/line_end_keys.h"

#include <utility>

namespace corvanta {
namespace {

constexpr int kCr = '\r', kLf = '\n';

}  // namespace

int LineEndKeysTransport::ReadByte() {
  for (;;) {
    const int byte = link_->ReadByte();
    if (byte < 0) return byte;
    // A negative read returns above, so a CR is remembered until its LF arrives.
    const bool after_cr = std::exchange(after_cr_, byte == kCr);
    if (byte != kLf) return byte;
    if (!after_cr) return kCr;
  }
}

}  // namespace corvanta
