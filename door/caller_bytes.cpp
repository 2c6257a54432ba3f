#include "door/caller_bytes.h"

#include "door/key_decoder.h"

namespace corvanta {
namespace {

constexpr int kEsc = 27;
constexpr int kDelete = 127;
constexpr int kBackspace = 8;
constexpr int kLineFeed = 10;
// A sequence longer than this is garbage; dropping it ends there.
constexpr size_t kLongestSequence = 32;

// Telnet's command bytes.
constexpr int kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254;

}  // namespace

int CallerBytes::Take(int byte) {
  if (telnet_) {
    byte = TakeTelnet(byte);
    if (byte < 0) return -1;
  }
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

// Telnet commands (IAC ...) are the telnet client's business, never typing.
int CallerBytes::TakeTelnet(int byte) {
  switch (telnet_state_) {
    case Telnet::kData:
      if (byte != kIac) return byte;
      telnet_state_ = Telnet::kCommand;
      return -1;
    case Telnet::kCommand:
      if (byte == kIac) {  // an escaped 255, which no typing uses
        telnet_state_ = Telnet::kData;
      } else if (byte == kSb) {
        telnet_state_ = Telnet::kSubnegotiation;
      } else if (byte >= kWill && byte <= kDont) {
        telnet_state_ = Telnet::kOption;
      } else {
        telnet_state_ = Telnet::kData;
      }
      return -1;
    case Telnet::kOption:
      telnet_state_ = Telnet::kData;
      return -1;
    case Telnet::kSubnegotiation:
      if (byte == kIac) telnet_state_ = Telnet::kSubnegotiationIac;
      return -1;
    case Telnet::kSubnegotiationIac:
      telnet_state_ = byte == kSe ? Telnet::kData : Telnet::kSubnegotiation;
      return -1;
  }
  return -1;
}

}  // namespace corvanta
