// V: the all-time and last month's high scores, as read when the visit started.
#include "actions/actions.h"
#include "core/records/screen_places.h"
#include "core/records/visit.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"

namespace corvanta {

// Draws the stored score screen, writes five values from the visit over it and waits for Enter. No
// score is looked up again here, so what appears is what the visit already holds.
MenuReturn HighScores(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0034.dat", 0, 1);
  struct Line {
    const ScreenPlace& place;
    std::string text;
  };
  // Last month has no date entry, unlike the all-time score. The loop draws all entries alike, so
  // another value needs just its place and text here.
  const Line lines[] = {
      {kHighAllTimeName, visit.all_time.name},
      {kHighAllTimeDate, visit.all_time.date},
      {kHighAllTimeScore, MoneyTextCents(visit.all_time.score)},
      {kHighMonthName, visit.last_month.name},
      {kHighMonthScore, MoneyTextCents(visit.last_month.score)},
  };
  for (const Line& line : lines)
    ShowText(door, line.text, {.fg = 15, .row = line.place.row, .column = line.place.column});
  PressEnterPause(door);
  return MenuReturn::Top;
}

}  // namespace corvanta
