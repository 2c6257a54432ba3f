// The sysop's side of a visit: time accounting, status lines, sysop keys, chat and shell.
#pragma once

#include "door/door.h"

namespace corvanta {

// Recompute MinutesUsed, MinutesOnline and MinutesLeft from the clock.
void AccountTime(Door& door);
// AccountTime, then redraw the status rows when the local display shows them.
void UpdateTimeAndStatus(Door& door);
// Act on a local key (a byte, or kExtendedKey + scan code); true when it ends the prompt.
bool HandleSysopKey(Door& door, int key);

}  // namespace corvanta
