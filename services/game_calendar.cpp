#include "services/game_calendar.h"

#include "core/records/game_file_names.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"

namespace corvanta {

std::string MaintFileText(Visit& visit, float month) {
  return JoinCrLf({ValueLine({Quoted(visit.Today())}), ValueLine({ValueNumber(month)})});
}

void WriteMaintFile(Visit& visit, float month) {
  WriteFileAtomic(game_file::kMaintenance, MaintFileText(visit, month));
}

void ResetVisitsToday() {
  // A first line that never matches a caller, so the file always has one.
  WriteFileAtomic(game_file::kVisitsToday, JoinCrLf({"JOHN DOE"}));
}

}  // namespace corvanta
