#include "door/system/terminal_restore.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace corvanta {
namespace {

// The fatal-signal handlers can only see process-wide state, so the saved modes live here.
// A door touches at most the caller's two descriptors and the console's.
constexpr int kMostSaved = 8;

// Save the cursor, free the scrolling region, blank rows 24 and 25 in plain attributes, put
// the cursor back, plain attributes and a visible cursor.
constexpr char kScreenReset[] =
    "\x1b"
    "7\x1b[r\x1b[24;1H\x1b[0m\x1b[2K\x1b[25;1H\x1b[2K\x1b"
    "8\x1b[0m\x1b[?25h";

struct SavedFd {
  int fd = -1;
  bool is_terminal = false;
  bool console_screen = false;
  termios modes{};
  int flags = 0;
};

SavedFd saved[kMostSaved];
volatile sig_atomic_t saved_count = 0;
bool armed = false;

// Put one descriptor back. Only async-signal-safe calls: it also runs inside signal handlers.
void Restore(const SavedFd& entry) {
  if (entry.console_screen && entry.is_terminal) {
    [[maybe_unused]] const ssize_t ignored = write(entry.fd, kScreenReset, sizeof kScreenReset - 1);
  }
  if (entry.is_terminal) tcsetattr(entry.fd, TCSANOW, &entry.modes);
  fcntl(entry.fd, F_SETFL, entry.flags);
}

// Undo in reverse order, so a terminal reached through two descriptors ends as first seen.
void RestoreAll() {
  for (int i = saved_count - 1; i >= 0; --i) {
    if (saved[i].fd >= 0) Restore(saved[i]);
  }
}

extern "C" void RestoreAtExit() { RestoreAll(); }

// Put the terminals back, then die of the signal as if it had not been caught.
extern "C" void OnFatalSignal(int signal_number) {
  RestoreAll();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void Arm() {
  if (armed) return;
  armed = true;
  std::atexit(RestoreAtExit);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGINT}) {
    // One the door ignores (the keyboard's, while a terminal is cooked) stays ignored.
    struct sigaction current {};
    if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

}  // namespace

void SaveFdState(int fd, bool console_screen) {
  if (fd < 0 || saved_count >= kMostSaved) return;
  Arm();
  SavedFd entry;
  entry.fd = fd;
  entry.console_screen = console_screen;
  entry.flags = fcntl(fd, F_GETFL);
  if (entry.flags < 0) return;
  entry.is_terminal = isatty(fd) && tcgetattr(fd, &entry.modes) == 0;
  saved[saved_count] = entry;
  saved_count = saved_count + 1;  // published after the entry is complete
}

void RestoreFdState(int fd) {
  for (int i = saved_count - 1; i >= 0; --i) {
    if (saved[i].fd != fd) continue;
    Restore(saved[i]);
    // Close the gap so the list stays in the order the modes were saved.
    for (int j = i; j + 1 < saved_count; ++j) saved[j] = saved[j + 1];
    saved_count = saved_count - 1;
    return;
  }
}

bool MakeRaw(int fd) {
  termios modes{};
  if (!isatty(fd) || tcgetattr(fd, &modes) != 0) return false;
  cfmakeraw(&modes);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &modes) == 0;
}

}  // namespace corvanta
