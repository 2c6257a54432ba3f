// Every terminal and descriptor mode the door changes is put back on every way out: by its
// owner, at exit, and from the handlers of the fatal signals, so no terminal is left raw.
#pragma once

namespace corvanta {

// Remember the terminal settings (when a terminal) and the status flags of `fd` before the
// door changes them. The first call also arms the restore at exit and on fatal signals.
// A sysop's screen (`console_screen`) also gets back the whole screen as its scrolling
// region, plain attributes, a visible cursor and empty status rows, its cursor staying put.
void SaveFdState(int fd, bool console_screen = false);
// Put `fd` back as it was saved and forget it; nothing happens for an fd never saved.
void RestoreFdState(int fd);
// Raw mode as the door uses it: no echo, no line editing, no signal keys, no CR or LF
// translation either way, 8-bit characters, reads return as soon as one byte is there.
bool MakeRaw(int fd);

}  // namespace corvanta
