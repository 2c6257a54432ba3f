// The connection's asynchronous end: SIGHUP, SIGPIPE and SIGTERM only raise a flag, and the
// visit ends at the next safe point (the next pass of PromptInput), so the drop file is
// still written back.
#pragma once

namespace corvanta {

// Catch the hang-up signals; safe to call more than once.
void InstallHangupSignals();
// Ctrl-C, Ctrl-\ and Ctrl-Z are plain keys at every moment: the signals that a terminal
// still (or again) cooked makes of them, before the door's start-up or after its end, are
// ignored, so they can neither kill nor stop a visit.
void IgnoreKeyboardSignals();
// True once a hang-up signal arrived (or the sysop's terminal of a local visit went away).
bool HangupSignalled();
// Note a hang-up found outside a signal handler.
void NoteHangup();
// Forget a noted hang-up; for tests that raise one on purpose.
void ClearHangupForTest();

}  // namespace corvanta
