// Bytes from a Linux terminal into the PC keyboard's keys: the escape sequences of the arrows,
// Home, F3 to F10 and Alt with a letter become extended keys (0 and a scan code).
#pragma once

#include <cstddef>
#include <string_view>

namespace corvanta {

// How long a lone ESC waits for the rest of a sequence before it counts as the ESC key.
inline constexpr double kEscapeWaitSeconds = 0.05;

// The plain key bytes the line editors act on.
inline constexpr int kBackspace = 8, kLineFeed = 10, kEnter = 13, kEsc = 27, kDelete = 127;

// PC scan codes of the extended keys the door knows.
inline constexpr int kScanHome = 71, kScanUp = 72, kScanLeft = 75, kScanRight = 77, kScanDown = 80,
                     kScanF3 = 61, kScanF4 = 62, kScanF5 = 63, kScanF7 = 65, kScanF8 = 66, kScanF9 = 67,
                     kScanF10 = 68, kScanAltX = 45, kScanAltN = 49;

enum class KeyMatch { kComplete, kPartial, kNone };

struct DecodedKey {
  KeyMatch match = KeyMatch::kNone;
  size_t length = 0;  // bytes used (kComplete only)
  int byte = -1;      // the key's character, 0 for an extended key, -1 for a sequence to drop
  int scan = 0;       // scan code of an extended key
};

// Decode the key at the start of `bytes`. kPartial asks for more bytes; with `expired` set
// (the wait after ESC is over) a partial sequence gives the ESC key alone instead.
DecodedKey DecodeKey(std::string_view bytes, bool expired);

enum class EscapeScan { kIncomplete, kComplete, kNotSequence };

// Whether `bytes`, starting with ESC, is a control sequence (ESC "[" or ESC "O", parameter
// bytes, one final byte; the Linux console's ESC "[[" and a letter): its length goes to
// `length` when complete.
EscapeScan ScanEscapeSequence(std::string_view bytes, size_t& length);

}  // namespace corvanta
