// Terminal output: positioned, coloured text with the one-character colour markup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "door/door.h"

namespace corvanta {

struct TextOptions {
  int16_t fg = 15;
  int16_t bg = 0;
  int16_t blink = 0;
  int16_t bell = 0;
  int16_t row = 0;
  int16_t column = 0;
  int16_t newline = 0;
  int16_t centre = 0;
  int16_t text_case = 0;  // 1 upper, -1 lower
  int16_t markup = 0;
};

// Show text at the tracked cursor (or row/column); the text is case-converted in place.
void ShowText(Door& door, std::string& text, const TextOptions& options);
void ShowText(Door& door, std::string_view text, const TextOptions& options);

void NewLines(Door& door, int count);
// Clear both screens to `background` (normalised in place) and home the cursor.
void ClearScreen(Door& door, int16_t& background);
void ClearScreen(Door& door);
void ClearToEndOfLine(Door& door, int16_t row, int16_t column, int16_t background = 0);

// Wait `units` seconds; no key is read meanwhile. A hang-up of the caller's connection ends
// the wait early and is noted, so the visit ends at the next safe point.
void Delay(Door& door, int units);
// The same; a local key also ends the wait early.
void DelayOrLocalKey(Door& door, int units);

}  // namespace corvanta
