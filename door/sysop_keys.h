// The sysop's keys on the local console: one table binds each key to its action.
#pragma once

#include "door/door.h"

namespace corvanta {

// A sysop key's action; true when it ends the prompt that read the key.
using SysopKeyAction = bool (*)(Door& door);

struct SysopKeyBinding {
  int key;  // a byte, or kExtendedKey + the PC scan code
  SysopKeyAction action;
};

// Run the action bound to `key`; keys without one do nothing. True ends the prompt.
bool RunSysopKey(Door& door, int key);
// Home: the key help in place of the status display, and back again.
void ToggleHelp(Door& door);

}  // namespace corvanta
