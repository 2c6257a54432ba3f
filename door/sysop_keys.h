// The sysop's keys on the local console: one table binds each key to its action, and
// HandleSysopKey (door/sysop_console.h) looks the key up there.
#pragma once

#include "door/door.h"

namespace corvanta {

// Home: the key help in place of the status display, and back again.
void ToggleHelp(Door& door);

}  // namespace corvanta
