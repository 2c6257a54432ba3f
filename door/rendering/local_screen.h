// What the framework shows on the sysop's screen alone when a visit cannot go on (start-up
// failures, the error report): never sent to the caller, never fed to the screen model.
// Without a local console each text goes to standard error as a plain line instead, so
// that it reaches the BBS's log.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "door/door.h"

namespace corvanta {

// One coloured piece of a local line.
struct LocalPiece {
  std::string_view text;
  int16_t fg = 15;
  bool blink = false;
};

// Where a local line goes: row and column 0 leave the cursor where it is.
struct LocalPlace {
  int16_t row = 0;
  int16_t column = 0;
  bool line_end = true;
};

// Clear the whole local screen and home the cursor.
void LocalClear(Door& door);
// Sound the local terminal's bell.
void LocalBeep(Door& door);
// Show the pieces side by side on black; an empty list is an empty line.
void LocalLine(Door& door, std::initializer_list<LocalPiece> pieces, LocalPlace place = {});
// A plain line for the BBS's log (standard error), named after the door that wrote it.
void LogLine(const Door& door, std::string_view text);
// Draw the large "ERROR!" at row 8, column 20.
void LocalBigError(Door& door);
// On a console smaller than the door's 80 x 25, one line on its top row says so; the
// cursor stays where it was, and the visit plays on.
void WarnOfSmallConsole(Door& door);

}  // namespace corvanta
