/*
 * Turns the UTF-8 bytes read from the wrapped link into single CP437 keys. ReadByte feeds each
 * byte to Take until one completes a key. The half-built character stays in the members between
 * calls, so one split across reads still completes.
 */
#include "door/utf8_keys.h"

#include "door/cp437.h"

namespace corvanta {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

}  // namespace

int Utf8KeysTransport::ReadByte() {
  for (;;) {
    const int byte = link_->ReadByte();
    if (byte < 0) return byte;
    const int key = Take(static_cast<uint8_t>(byte));
    if (key >= 0) return key;
  }
}

int Utf8KeysTransport::Take(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0xBF) {  // a continuation byte
    if (missing_ == 0) return -1;
    // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xE9.
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) return -1;
    if (code_point_ < smallest_ || code_point_ > kLastCodePoint || IsSurrogate(code_point_)) return -1;
    const char mapped = CodePointToCp437(code_point_);
    // A typed question mark is plain ASCII and returns further down, so here '?' is taken as
    // unmappable.
    return mapped == '?' ? -1 : static_cast<uint8_t>(mapped);
  }
  // Anything else ends an unfinished character, which is dropped.
  missing_ = 0;
  if (byte < 0x80) return byte;
  if (byte >= 0xC2 && byte <= 0xDF) {
    missing_ = 1;
    code_point_ = byte & 0x1F;
    smallest_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    missing_ = 2;
    code_point_ = byte & 0x0F;
    smallest_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    missing_ = 3;
    code_point_ = byte & 0x07;
    smallest_ = 0x10000;
  }
  return -1;  // 0xC0, 0xC1 and 0xF5 to 0xFF start no character
}

}  // namespace corvanta
