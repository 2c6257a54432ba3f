#include "door/rendering/ansi_codes.h"

#include <array>

namespace corvanta {
namespace {

// Foreground pieces by PC colour; ANSI numbers its colours in another order.
constexpr std::array<std::string_view, 16> kForeground = {
    "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
    "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;",
};
constexpr std::array<std::string_view, 8> kBackground = {
    "40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m",
};

}  // namespace

std::string ColourCode(bool colour, int16_t fg, int16_t bg, bool blink) {
  if (!colour) return "\x1b[1;37;40m";
  if (fg < 0 || fg > 15) fg = 15;
  if (bg < 0 || bg > 7) bg = 0;
  std::string code = "\x1b" + std::string(kForeground[fg]) + std::string(kBackground[bg]);
  if (!blink) return code;
  // Dark colours: the attribute "0" becomes "5". Bright ones: the code twice, the second
  // with "5" for "1", so bold is set by the first and blink by the second.
  if (fg < 8) {
    code[2] = '5';
  } else {
    code += code;
    code[12] = '5';
  }
  return code;
}

std::string CursorAddress(int row, int column, char final) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + final;
}

}  // namespace corvanta
