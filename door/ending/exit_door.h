// Ending the visit: goodbye texts, the drop-file write-back exactly once, closing up.
#pragma once

#include <string>

#include "door/door.h"

namespace corvanta {

// Mode "Y" (any case) says goodbye first; never returns (throws DoorExit). `why` goes to
// the game's on_visit_end.
[[noreturn]] void ExitDoor(Door& door, std::string mode, VisitEnd why = VisitEnd::ByGame);

}  // namespace corvanta
