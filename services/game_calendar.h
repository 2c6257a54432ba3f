// The files that MAINT and MONTH both rewrite: the game's calendar and today's visit list.
#pragma once

#include <string>

#include "core/records/visit.h"

namespace corvanta {

// maint.dat: today's date, then the month number, each as a value line.
void WriteMaintFile(Visit& visit, float month);
std::string MaintFileText(Visit& visit, float month);
// today.dat with only its placeholder line, so no visit is counted yet.
void ResetVisitsToday();

}  // namespace corvanta
