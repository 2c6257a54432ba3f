#include "door/text/cp437.h"

#include <array>

namespace corvanta {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Bytes 128 to 255 of the code page, eight to a row.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176 shades, box drawing
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216 blocks
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224 Greek and maths
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

// All 256 bytes; the low half is ASCII, with the control bytes kept as controls
// because the door's output uses them as such (CR, LF, BS, bell, ESC).
constexpr std::array<char32_t, 256> kCodePoints = [] {
  std::array<char32_t, 256> table{};
  for (int i = 0; i < 128; ++i) table[i] = static_cast<char32_t>(i);
  for (int i = 0; i < 128; ++i) table[128 + i] = kHighHalf[i];
  return table;
}();

// Append one code point as UTF-8 (the table holds nothing beyond the BMP).
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp437CodePoint(uint8_t byte) { return kCodePoints[byte]; }

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) AppendUtf8(out, kCodePoints[static_cast<uint8_t>(c)]);
  return out;
}

char CodePointToCp437(char32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  for (int i = 128; i < 256; ++i) {
    if (kCodePoints[i] == code_point) return static_cast<char>(i);
  }
  return '?';
}

int Utf8ToCp437::Take(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0xBF) {  // a continuation byte
    if (missing_ == 0) return -1;
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) return -1;
    if (code_point_ < smallest_ || code_point_ > kLastCodePoint || IsSurrogate(code_point_)) return -1;
    const char mapped = CodePointToCp437(code_point_);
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
