#include "door/sysop/caller_screen.h"

#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"

namespace corvanta {

CallerScreen TakeCallerScreen(Door& door) {
  DoorState& s = door.state;
  CallerScreen before{SaveScreen(door), s.CursorRow, s.CursorColumn, s.Answer, s.NoFinalNewline};
  s.NoFinalNewline = false;
  return before;
}

void GiveBackCallerScreen(Door& door, const CallerScreen& before) {
  PressEnterPause(door);
  RedrawScreen(door, before.picture);
  // The caller's cursor goes back to where the interrupted prompt was waiting.
  ShowText(door, "", {.row = before.row, .column = before.column});
  door.state.Answer = before.answer;
  door.state.NoFinalNewline = before.no_final_newline;
}

}  // namespace corvanta
