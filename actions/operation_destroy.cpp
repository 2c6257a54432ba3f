// Operation 3: a third of the attempts knock down levels of the victim's house; a failed
// one costs the caller thugs.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "actions/covert_operations.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"

namespace corvanta {
namespace {

// Levels lost, by the house's level before the attack: INT(RND x span + base). A span of
// 0 draws nothing.
struct LevelLoss {
  float from_level;
  int span;
  int base;
};
constexpr LevelLoss kLevelLosses[] = {
    {100, 4, 2},                                   // 2 to 5
    {80, 3, 2},                                    // 2 to 4
    {60, 3, 1},                                    // 1 to 3
    {40, 2, 1},                                    // 1 or 2
    {20, 1, 1},                                    // always 1, a draw all the same
    {std::numeric_limits<float>::lowest(), 0, 1},  // 1
};

// Worked out in double precision, so that RND just below 1 cannot round up to one level more.
int LevelsDestroyed(Visit& visit, float level) {
  for (const LevelLoss& loss : kLevelLosses) {
    if (level < loss.from_level) continue;
    if (loss.span == 0) return loss.base;
    return static_cast<int>(visit.rng.Next() * loss.span + loss.base);
  }
  return 1;  // not reached: the last row takes every level
}

void Destroyed(Visit& visit, Victim& victim) {
  Door& door = visit.door;
  int destroyed = 0;
  const bool closed = CloseOnVictim(visit, victim, [&](PlayerRecord& own, PlayerRecord& r) {
    // A house is never taken below level 1, even if it was rebuilt from scratch meanwhile.
    destroyed = std::min(LevelsDestroyed(visit, r.Level), std::max(0, static_cast<int>(r.Level) - 1));
    r.Level -= static_cast<float>(destroyed);
    return std::vector<std::string>{own.Alias + " destroyed " + NumberText(destroyed) +
                                    " level from your house!"};
  });
  if (!closed) {
    HouseNotFound(door);
    return;
  }
  ShowText(door, "You managed to destroy " + NumberText(destroyed) + " level(s)!!",
           {.fg = 15, .row = RowOf(kResultLines, 0), .centre = 1});
  VictimSpeaks(door, victim, RowOf(kResultLines, 2));
  PressEnterPause(door);
}

void Failed(Visit& visit, Victim& victim) {
  Door& door = visit.door;
  float lost = 0;
  const bool closed = CloseOnVictim(visit, victim, [&](PlayerRecord& own, PlayerRecord&) {
    lost = std::max(0.0f, static_cast<float>(static_cast<int>(visit.rng.Next() * own.Thugs)));
    own.Thugs = std::max(0.0f, own.Thugs - lost);
    return std::vector<std::string>{own.Alias + " tried destroying a level from your house!",
                                    NumberText(lost) + " thugs were killed in the process! <grin>"};
  });
  if (!closed) {
    HouseNotFound(door);
    return;
  }
  ShowText(door, "You lost " + NumberText(lost) + " thugs in the ^failed^ attempt!",
           {.fg = 15, .bell = 1, .row = RowOf(kResultLines, 2), .centre = 1, .markup = 1});
  PressEnterPause(door);
}

}  // namespace

void DestroyLevels(Visit& visit, Victim& victim) {
  ShowFile(visit.door, "corv0032.dat", 0, 1);
  if (visit.rng.Below(100) <= 33) {
    Destroyed(visit, victim);
  } else {
    Failed(visit, victim);
  }
}

}  // namespace corvanta
