// The announcement that a visit ends, shared by every way of ending one (the goodbye, the
// error report), so that the game hears of it once and first.
#pragma once

#include "door/door.h"

namespace corvanta {

// Tell the game how the visit ends, the first time only: an ending that runs into another
// (a hang-up during the goodbye) keeps the first reason.
void AnnounceVisitEnd(Door& door, VisitEnd why);

}  // namespace corvanta
