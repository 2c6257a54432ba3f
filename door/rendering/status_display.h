// The sysop's two status rows at the foot of the local console (rows 24 and 25), and the
// key help that the Home key shows in their place. Local console only: the caller never
// sees them and the screen model is not fed with them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/door.h"
#include "door/system/clock.h"

namespace corvanta {

// Black on light grey, the colour of both rows.
inline constexpr uint8_t kStatusAttribute = 0x70;

// One 80-column row of the local console: CP437 characters and PC attributes.
struct LocalRow {
  std::string text = std::string(80, ' ');
  std::array<uint8_t, 80> attr = [] {
    std::array<uint8_t, 80> a{};
    a.fill(kStatusAttribute);
    return a;
  }();

  // Write `piece` from `column` (1-based) on; what would pass column 80 is cut off.
  void Put(int column, std::string_view piece, uint8_t attribute = kStatusAttribute);
};

struct LocalRows {
  LocalRow top;     // row 24
  LocalRow bottom;  // row 25
};

// PCBOARD.SYS and USERS.SYS visits, which carry the BBS's "next" flag.
bool IsPcboardType(const DoorState& state);

// The status display for the caller as the state has it, with the clock's time.
LocalRows StatusDisplayRows(const DoorState& state, const ClockTime& now);
// The key help; the arrows are the PC's characters 24 to 27.
LocalRows HelpDisplayRows(const DoorState& state);

// Draw the status display, unless the local display is off or the game turned the rows off.
void DrawStatusDisplay(Door& door);
// Draw the key help in place of the status display, under the same conditions.
void DrawHelpDisplay(Door& door);
// The whole local screen as one 25-row area in light grey on black, cleared.
void UseWholeLocalScreen(Door& door);

}  // namespace corvanta
