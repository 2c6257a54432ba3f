// V: the all-time and last month's high scores, as read when the visit started.
#include "actions/actions.h"
#include "core/records/visit.h"
#include "door/input.h"
#include "door/output.h"
#include "door/screen_file.h"

namespace corvanta {

MenuReturn HighScores(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0034.dat", 0, 1);
  struct Line {
    int16_t row;
    std::string text;
  };
  const Line lines[] = {
      {10, visit.all_time.name},
      {11, visit.all_time.date},
      {12, MoneyTextCents(visit.all_time.score)},
      {14, visit.last_month.name},
      {15, MoneyTextCents(visit.last_month.score)},
  };
  for (const Line& line : lines) ShowText(door, line.text, {.fg = 15, .row = line.row, .column = 30});
  PressEnterPause(door);
  return MenuReturn::Top;
}

}  // namespace corvanta
