#include "core/visit/game_errors.h"

#include <cstdio>

#include "core/records/visit_log.h"
#include "door/ending/error_report.h"
#include "door/rendering/output.h"

namespace corvanta {

void GameNotReady(Visit& visit, int16_t code, int16_t location, const std::string& detail) {
  Door& door = visit.door;
  NewLines(door, 1);
  ShowText(door, "The game is not ready yet. Please try again later.", {.fg = 15, .newline = 1, .centre = 1});
  // The error log's line has a fixed form; the file and the fault go to the visit log
  // and to standard error, which the BBS keeps.
  visit.Log("     Game file error: " + detail);
  std::fprintf(stderr, "corvant: %s\n", detail.c_str());
  ReportError(door, code, location);
}

}  // namespace corvanta
