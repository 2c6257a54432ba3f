// The large "ERROR!" of the framework's failure screens, in 8 x 8 glyphs of our own design.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvanta {

// Eight rows of one glyph; bit 7 is the leftmost dot.
using Glyph = std::array<uint8_t, 8>;

// The glyph of one of the characters E, R, O and "!"; any other character has no dots.
const Glyph& BigGlyph(char c);

// ANSI bytes that draw "ERROR!" with its top left corner at row 8, column 20: every set
// dot a "#" in `dot_colour` (the framework uses blinking bright white on red), reached by
// cursor moves so that unset dots leave the screen as it was.
std::string BigErrorBytes(std::string_view dot_colour);

}  // namespace corvanta
