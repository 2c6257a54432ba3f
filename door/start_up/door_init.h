// Start-up: the command line, corvant.cfg, the drop file, the connection.
#pragma once

#include "door/door.h"

namespace corvanta {

// Fill the door state from the command line (already in state.CommandLine), the door
// configuration and the drop file, clear the screen and open the connection.
void DoorInit(Door& door);

}  // namespace corvanta
