#include "door/system/hangup_signals.h"

#include <csignal>
#include <initializer_list>

namespace corvanta {
namespace {

// Signal handlers can only reach process-wide state.
volatile sig_atomic_t hangup_flag = 0;

// Only note the signal: all work happens at the next pass of the input loop.
extern "C" void OnHangupSignal(int) { hangup_flag = 1; }

}  // namespace

void InstallHangupSignals() {
  struct sigaction action {};
  action.sa_handler = OnHangupSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a sleeping poll wakes at once, and a write to a closed connection
  // fails with EPIPE instead of killing the door before the write-back.
  action.sa_flags = 0;
  for (int signal_number : {SIGHUP, SIGPIPE, SIGTERM}) sigaction(signal_number, &action, nullptr);
}

void IgnoreKeyboardSignals() {
  for (int signal_number : {SIGINT, SIGQUIT, SIGTSTP}) signal(signal_number, SIG_IGN);
}

bool HangupSignalled() { return hangup_flag != 0; }

void NoteHangup() { hangup_flag = 1; }

void ClearHangupForTest() { hangup_flag = 0; }

}  // namespace corvanta
