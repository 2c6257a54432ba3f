// S: giving up the house; the next login creates the player afresh.
#include "actions/actions.h"
#include "core/records/game_prompt.h"
#include "core/records/own_record.h"
#include "core/records/screen_places.h"
#include "core/records/visit.h"
#include "door/ending/exit_door.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/text.h"

namespace corvanta {

MenuReturn StartOver(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0016.dat", 0, 1);
  for (;;) {
    const std::string key = Upper(AskKey(door, kStartOverKey.row, kStartOverKey.column));
    if (key == "N") return MenuReturn::Top;
    if (key == "Y") break;
  }
  // Saved at once: the choice stands however the visit ends from here.
  ChangeOwn(visit, [](PlayerRecord& r) {
    r.RestartFlag = "Y";
    return true;
  });
  ShowFile(door, "corv0015.dat", 1, 1);
  ClearScreen(door);
  visit.LogEnd("the player started over");
  ExitDoor(door, "Y");
}

}  // namespace corvanta
