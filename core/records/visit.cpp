/*
 * Formats the door clock's reading afresh on each call, caching nothing.
 */
#include "core/records/visit.h"

#include "door/clock.h"

namespace corvanta {

std::string Visit::Today() { return DateText(door.clock.Now()); }

std::string Visit::Now() { return TimeText(door.clock.Now()); }

}  // namespace corvanta
