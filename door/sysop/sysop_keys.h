// The sysop's keys on the local console: one table binds each key to its action, and
// HandleSysopKey looks the key up there. Start-up hands it to the door's prompts.
#pragma once

#include "door/door.h"

namespace corvanta {

// Act on a local key (a byte, or kExtendedKey + scan code); true when it ends the prompt.
bool HandleSysopKey(Door& door, int key);
// Home: the key help in place of the status display, and back again.
void ToggleHelp(Door& door);

}  // namespace corvanta
