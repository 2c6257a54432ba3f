#include "door/keys/key_decoder.h"

#include <array>

namespace corvanta {
namespace {

struct KeySequence {
  std::string_view bytes;
  int scan;
};

// Sequences of xterm and its kin (tmux, screen), the Linux console and rxvt.
constexpr std::array<KeySequence, 28> kKeySequences = {{
    // Arrows, in normal and in application cursor mode.
    {"\x1b[A", kScanUp},
    {"\x1b[B", kScanDown},
    {"\x1b[C", kScanRight},
    {"\x1b[D", kScanLeft},
    {"\x1bOA", kScanUp},
    {"\x1bOB", kScanDown},
    {"\x1bOC", kScanRight},
    {"\x1bOD", kScanLeft},
    // Home: xterm, application mode, vt220 and tmux, rxvt.
    {"\x1b[H", kScanHome},
    {"\x1bOH", kScanHome},
    {"\x1b[1~", kScanHome},
    {"\x1b[7~", kScanHome},
    // F3 and F4: xterm, the Linux console, vt220 and rxvt.
    {"\x1bOR", kScanF3},
    {"\x1b[[C", kScanF3},
    {"\x1b[13~", kScanF3},
    {"\x1bOS", kScanF4},
    {"\x1b[[D", kScanF4},
    {"\x1b[14~", kScanF4},
    // F5: xterm and vt220, the Linux console.
    {"\x1b[15~", kScanF5},
    {"\x1b[[E", kScanF5},
    // F7 to F10 are the same everywhere.
    {"\x1b[18~", kScanF7},
    {"\x1b[19~", kScanF8},
    {"\x1b[20~", kScanF9},
    {"\x1b[21~", kScanF10},
    // Alt with a letter: the terminal sends ESC before the letter.
    {"\x1bx", kScanAltX},
    {"\x1bX", kScanAltX},
    {"\x1bn", kScanAltN},
    {"\x1bN", kScanAltN},
}};

// The table's answer for bytes starting with ESC.
DecodedKey MatchTable(std::string_view bytes) {
  bool partial = false;
  for (const KeySequence& row : kKeySequences) {
    if (bytes.starts_with(row.bytes)) {
      return {.match = KeyMatch::kComplete, .length = row.bytes.size(), .byte = 0, .scan = row.scan};
    }
    if (row.bytes.starts_with(bytes)) partial = true;
  }
  return {.match = partial ? KeyMatch::kPartial : KeyMatch::kNone};
}

bool IsParameterByte(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

}  // namespace

EscapeScan ScanEscapeSequence(std::string_view bytes, size_t& length) {
  if (bytes.size() < 2) return EscapeScan::kIncomplete;
  if (bytes[1] != '[' && bytes[1] != 'O') return EscapeScan::kNotSequence;
  size_t i = 2;
  // The Linux console's F1 to F5: ESC "[[" and one letter.
  if (bytes[1] == '[' && bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() < 4) return EscapeScan::kIncomplete;
    if (!IsFinalByte(static_cast<unsigned char>(bytes[3]))) return EscapeScan::kNotSequence;
    length = 4;
    return EscapeScan::kComplete;
  }
  for (; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (IsFinalByte(c)) {
      length = i + 1;
      return EscapeScan::kComplete;
    }
    if (!IsParameterByte(c)) return EscapeScan::kNotSequence;
  }
  return EscapeScan::kIncomplete;
}

DecodedKey DecodeKey(std::string_view bytes, bool expired) {
  if (bytes.empty()) return {.match = KeyMatch::kPartial};
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first != kEsc) {
    // A terminal's Backspace key sends DEL; the PC's sends character 8.
    return {.match = KeyMatch::kComplete, .length = 1, .byte = first == kDelete ? kBackspace : first};
  }
  const DecodedKey known = MatchTable(bytes);
  if (known.match == KeyMatch::kComplete) return known;
  size_t length = 0;
  const EscapeScan scan = ScanEscapeSequence(bytes, length);
  // A sequence for a key the door has no use for (Ctrl-arrows, F1, Insert ...) is dropped whole.
  if (scan == EscapeScan::kComplete && known.match == KeyMatch::kNone) {
    return {.match = KeyMatch::kComplete, .length = length, .byte = -1};
  }
  const bool more_may_come = known.match == KeyMatch::kPartial || scan == EscapeScan::kIncomplete;
  if (more_may_come && !expired) return {.match = KeyMatch::kPartial};
  return {.match = KeyMatch::kComplete, .length = 1, .byte = kEsc};
}

}  // namespace corvanta
