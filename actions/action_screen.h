// Small screen pieces the actions share: clearing a block of rows and the flashing refusal.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/records/screen_places.h"
#include "door/door.h"

namespace corvanta {

// Clear rows `first` to `last` from `column` to the end of each line.
void ClearRows(Door& door, int16_t first, int16_t last, int16_t column);
// Clear every row of a place from its column to the end of the line.
void ClearRows(Door& door, const ScreenPlace& place);
// A refusal: the text centred on `row` in white, blinking, with a beep; three seconds,
// then the row is cleared again.
void FlashRefusal(Door& door, std::string_view text, int16_t row, bool markup);

}  // namespace corvanta
