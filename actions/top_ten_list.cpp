// T: the caller's current score goes into the month's top ten, then the list is shown.
#include "actions/actions.h"
#include "core/records/game_file_names.h"
#include "core/records/own_record.h"
#include "core/records/visit.h"
#include "door/prompts/screen_file.h"
#include "services/top_ten.h"

namespace corvanta {

MenuReturn TopTen(Visit& visit) {
  RefreshOwn(visit);
  UpdateTopTen(visit.door, visit.own.Alias, ScoreForTopTen(visit.own));
  // The ANSI bulletin is shown by its fixed name, wherever the sysop publishes it.
  ShowFile(visit.door, game_file::kTopTenAnsiBulletin, 1, 1);
  return MenuReturn::Top;
}

}  // namespace corvanta
