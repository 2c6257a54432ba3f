// The new-month reset is made of steps that can each run again: every file it writes is
// written whole, and maint.dat, which says the month is done, is written last. A reset cut
// short (a crash, a kill) is finished by the next visit.
#pragma once

#include "core/records/visit.h"

namespace corvanta {

// Finish a reset that was cut short: the month's winner is kept if the list it came from
// is already gone, everything else is done (again) in order.
void FinishMonthReset(Visit& visit, float month);

}  // namespace corvanta
