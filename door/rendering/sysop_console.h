// The sysop's side of a visit: time accounting and the status lines.
#pragma once

#include "door/door.h"

namespace corvanta {

// Recompute MinutesUsed, MinutesOnline and MinutesLeft from the clock.
void AccountTime(Door& door);
// AccountTime, then redraw the status rows when the local display shows them.
void UpdateTimeAndStatus(Door& door);

}  // namespace corvanta
