// Start-up: the command line, corvant.cfg, the drop file, the connection.
#pragma once

#include "door/door.h"

namespace corvanta {

// Fill the door state from the command line (already in state.CommandLine), the door
// configuration and the drop file, clear the screen and open the connection.
void DoorInit(Door& door);
// Open the connection as start-up does: one that cannot be used is said so (locally, and to
// standard error without a console), and the visit goes on.
void OpenConnection(Door& door);

}  // namespace corvanta
