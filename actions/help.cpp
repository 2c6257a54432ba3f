// H: the help screen.
#include "actions/actions.h"
#include "core/records/visit.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"

namespace corvanta {

MenuReturn Help(Visit& visit) {
  ShowFile(visit.door, "corv0035.dat", 0, 1);
  PressEnterPause(visit.door);
  return MenuReturn::Top;
}

}  // namespace corvanta
