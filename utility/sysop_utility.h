// The sysop's set-up menu, started with the command line UTILITY.
#pragma once

#include "door/system/clock.h"
#include "door/transport/local_console.h"

namespace corvanta {

// Runs until the sysop quits (or input ends); returns the exit status.
int SysopUtility(LocalConsole& console, Clock& clock);

}  // namespace corvanta
