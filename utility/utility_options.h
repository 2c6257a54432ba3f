// The options of the sysop utility's menu, one file each.
#pragma once

#include "core/records/random.h"
#include "door/system/clock.h"
#include "utility/utility_console.h"

namespace corvanta {

// What every option works with: the console, the clock for today's date, and the one
// generator seeded when the utility started.
struct UtilityContext {
  UtilityConsole& console;
  Clock& clock;
  Random& rng;
};

// [1] Delete the players, their messages, the bulletin data and the log; start the month afresh.
void ResetFromScratch(UtilityContext& context);
// [2] Write corvant.cfg, the door's configuration.
void MakeDoorConfig(UtilityContext& context);
// [3] Write sysop.cfg, the game's settings.
void MakeSysopConfig(UtilityContext& context);
// [4] Reset the all-time high score in corvant.hsc.
void ResetHighScore(UtilityContext& context);
// [5] Add a logon name to the access list paccess.dat.
void AddPlayer(UtilityContext& context);

}  // namespace corvanta
