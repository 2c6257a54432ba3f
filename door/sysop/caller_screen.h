// The caller's screen while the sysop borrows it for a chat or a shell: taken before,
// painted back after.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace corvanta {

// What the caller had when the sysop took over: the picture, the cursor, the answer, and
// whether the interrupted prompt was to end without its new line.
struct CallerScreen {
  ScreenSnapshot picture{};
  int16_t row = 1;
  int16_t column = 1;
  std::string answer;
  bool no_final_newline = false;
};

// Remember the caller's screen, cursor and answer as they are now. The interrupted
// prompt's "no new line" is held back meanwhile, so the sysop's own prompts keep theirs.
CallerScreen TakeCallerScreen(Door& door);
// The continue pause, then rows 1 to 23 painted again, the cursor and the answer restored.
void GiveBackCallerScreen(Door& door, const CallerScreen& before);

}  // namespace corvanta
