#include "door/sysop/sysop_shell.h"

#include "door/rendering/output.h"
#include "door/rendering/status_display.h"
#include "door/sysop/caller_screen.h"

namespace corvanta {

void SysopShell(Door& door) {
  const CallerScreen before = TakeCallerScreen(door);
  NewLines(door, 1);
  ShowText(door, "Sysop has exited to DOS ...", {.fg = 12, .bg = 0, .newline = 1});
  NewLines(door, 1);
  door.Flush();  // the caller reads why he waits before the shell starts
  if (door.console != nullptr) {
    UseWholeLocalScreen(door);
    door.console->RunShell();
    UseWholeLocalScreen(door);
  }
  // The caller waited for the sysop, so the shell's time is no inactivity; it is still
  // time in the door and is charged.
  door.state.LastActivity = door.NowSeconds();
  ClearScreen(door);
  NewLines(door, 2);
  ShowText(door, "I'm back. Thanks for waiting!", {.fg = 11, .bg = 0, .newline = 1, .centre = 1});
  GiveBackCallerScreen(door, before);
}

}  // namespace corvanta
