// The sysop's shell (F5): the caller is told to wait while the sysop's own shell runs on
// the local console.
#pragma once

#include "door/door.h"

namespace corvanta {

// Run the sysop's shell on the local console, then give the caller the screen back.
void SysopShell(Door& door);

}  // namespace corvanta
