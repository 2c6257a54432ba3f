// The sysop's chat with the caller (F10): both type on one shared screen until the sysop
// presses ESC; the minutes it lasts are given back to the caller.
#pragma once

#include "door/door.h"

namespace corvanta {

// Run a chat from inside the prompt that read the F10 key; the caller's screen, cursor
// and answer come back afterwards.
void SysopChat(Door& door);

}  // namespace corvanta
