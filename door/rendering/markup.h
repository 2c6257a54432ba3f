// The one-character colour markup: "^thugs^" shows "thugs" in bright red, "*^" the dark form,
// "%^" blinking, "%*^" or "*%^" both. Spans do not nest and a marker without a partner is text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanta {

// The text as it reads on screen: prefixes before markers removed and, when `pair_spans`,
// the paired markers too. Used for length, centring and for callers without colour.
std::string PlainCopy(std::string_view text, bool pair_spans);

// The base colour prefix followed by the text, every span turned into its colour and
// back to the base colour after it; `colour` as for ColourCode.
std::string ColouredCopy(bool colour, std::string_view text, int16_t fg, int16_t bg, bool blink);

}  // namespace corvanta
