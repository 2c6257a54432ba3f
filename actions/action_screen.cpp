/*
 * Blanks parts of the screen and shows brief refusals that hold up the caller.
 */
#include "actions/action_screen.h"

#include "door/rendering/output.h"

namespace corvanta {

void ClearRows(Door& door, int16_t first, int16_t last, int16_t column) {
  for (int16_t row = first; row <= last; ++row) ClearToEndOfLine(door, row, column);
}

void ClearRows(Door& door, const ScreenPlace& place) {
  // RowOf counts from 0, so the last row is rows - 1.
  ClearRows(door, place.row, RowOf(place, place.rows - 1), place.column);
}

void FlashRefusal(Door& door, std::string_view text, int16_t row, bool markup) {
  ShowText(
      door, text,
      {.fg = 15, .blink = 1, .bell = 1, .row = row, .centre = 1, .markup = static_cast<int16_t>(markup)});
  Delay(door, 3);
  // Starting at column 1 wipes the whole row, not just the centred text.
  ClearToEndOfLine(door, row, 1);
}

}  // namespace corvanta
