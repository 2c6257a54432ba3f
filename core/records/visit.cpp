/*
 * Stamps and writes the visit's log lines, dropping them silently while no log is open; lines
 * carry the caller's mark only after LogStart has run.
 */
#include "core/records/visit.h"

#include "door/system/clock.h"

namespace corvanta {

std::string Visit::Today() { return DateText(door.clock.Now()); }

std::string Visit::Now() { return TimeText(door.clock.Now()); }

void Visit::Log(const std::string& line) {
  if (log) log->Write(line + log_mark);
}

void Visit::LogStart() {
  Log(std::string(63, '='));
  Log(door.state.UserName + " enter the game on " + Today() + " at " + Now() + ".");
  log_mark = "  [" + door.state.UserName + ", node " + std::to_string(door.state.Node) + "]";
}

}  // namespace corvanta
