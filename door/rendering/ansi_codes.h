// The ANSI codes the door composes its output from: colours, cursor addresses and erases.
// Pure text, so every part of the rendering can use them without the rest of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanta {

inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kEraseScreen = "\x1b[2J";
inline constexpr std::string_view kEraseToEndOfLine = "\x1b[0K";

// The ten-character ANSI colour prefix, with blink made as the framework makes it; without
// `colour` (a caller whose terminal shows none) always bright white on black.
std::string ColourCode(bool colour, int16_t fg, int16_t bg, bool blink = false);

// Absolute cursor address; `final` is 'H' or 'f', both understood alike, kept as each
// piece of output has always sent it.
std::string CursorAddress(int row, int column, char final = 'H');

}  // namespace corvanta
