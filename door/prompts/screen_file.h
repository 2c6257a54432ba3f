// Screen files shown to the caller, and snapshots of the caller's screen.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace corvanta {

// Show a screen file; clear_first 1 clears, pause_at_end 1 ends with PressEnterPause.
void ShowFile(Door& door, std::string path, int16_t pause_at_end, int16_t clear_first);
// The same for a long plain file (a list of thousands of names): it is read a page at a time,
// and no further than the caller reads.
void ShowFileByPages(Door& door, std::string path, int16_t pause_at_end, int16_t clear_first);
// The pause between pages; leaves the key in Answer.
void MorePrompt(Door& door);
ScreenSnapshot SaveScreen(const Door& door);
// Paint rows 1 to 23 of a snapshot again for the caller and the local screen.
void RedrawScreen(Door& door, const ScreenSnapshot& snapshot);

}  // namespace corvanta
