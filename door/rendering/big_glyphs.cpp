#include "door/rendering/big_glyphs.h"

#include <string_view>

namespace corvanta {
namespace {

// Square letters two dots thick, one blank column at the right and a blank bottom row,
// so the six glyphs stand apart when drawn side by side.
constexpr Glyph kE = {0x7E, 0x60, 0x60, 0x7C, 0x60, 0x60, 0x7E, 0x00};
constexpr Glyph kR = {0x7C, 0x66, 0x66, 0x7C, 0x6C, 0x66, 0x66, 0x00};
constexpr Glyph kO = {0x3C, 0x66, 0x66, 0x66, 0x66, 0x66, 0x3C, 0x00};
constexpr Glyph kBang = {0x18, 0x18, 0x18, 0x18, 0x18, 0x00, 0x18, 0x00};
constexpr Glyph kNone = {};

constexpr std::string_view kWord = "ERROR!";
constexpr int kTopRow = 8;
constexpr int kLeftColumn = 20;
constexpr std::string_view kReset = "\x1b[0m";

}  // namespace

const Glyph& BigGlyph(char c) {
  switch (c) {
    case 'E': return kE;
    case 'R': return kR;
    case 'O': return kO;
    case '!': return kBang;
    default: return kNone;
  }
}

std::string BigErrorBytes(std::string_view dot_colour) {
  std::string out(dot_colour);
  for (int row = 0; row < 8; ++row) {
    for (size_t letter = 0; letter < kWord.size(); ++letter) {
      const uint8_t bits = BigGlyph(kWord[letter])[row];
      int dot = 0;
      while (dot < 8) {
        if ((bits & (0x80 >> dot)) == 0) {
          ++dot;
          continue;
        }
        // One cursor move for each run of set dots.
        const int column = kLeftColumn + static_cast<int>(letter) * 8 + dot;
        out += "\x1b[" + std::to_string(kTopRow + row) + ";" + std::to_string(column) + "H";
        while (dot < 8 && (bits & (0x80 >> dot)) != 0) {
          out += '#';
          ++dot;
        }
      }
    }
  }
  out += kReset;
  return out;
}

}  // namespace corvanta
