#include "services/game_calendar.h"

#include "core/records/value_line.h"
#include "door/file_layer.h"

namespace corvanta {

void WriteMaintFile(Visit& visit, float month) {
  WriteFileAtomic("maint.dat",
                  JoinCrLf({ValueLine({Quoted(visit.Today())}), ValueLine({ValueNumber(month)})}));
}

void ResetVisitsToday() {
  // A first line that never matches a caller, so the file always has one.
  WriteFileAtomic("today.dat", JoinCrLf({"JOHN DOE"}));
}

}  // namespace corvanta
