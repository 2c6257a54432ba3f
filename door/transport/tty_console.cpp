#include "door/transport/tty_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "door/keys/key_decoder.h"
#include "door/system/hangup_signals.h"
#include "door/system/terminal_restore.h"
#include "door/text/cp437.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

constexpr size_t kReadChunk = 256;
// Longer than any key's sequence: waiting for more of it makes no sense.
constexpr size_t kLongestKeySequence = 32;
// A console that takes nothing for this long loses that piece of the mirror, not the visit.
constexpr int kWriteStallMilliseconds = 2000;

// Tell the BBS's log why the console is missing; the screen never goes to standard error.
void LogLine(const std::string& text) {
  const std::string line = "corvant: " + text + "\n";
  [[maybe_unused]] ssize_t ignored = write(2, line.data(), line.size());
}

// A Latin-1 byte as its CP437 byte (ASCII as it is), or -1 when the code page lacks it.
int Latin1ToCp437(int byte) {
  if (byte < 0x80) return byte;
  const char mapped = CodePointToCp437(static_cast<char32_t>(byte));
  return mapped == '?' ? -1 : static_cast<uint8_t>(mapped);
}

// The terminal's foreground goes back to the door after a shell that used job control.
void ReclaimForeground(int fd) {
  if (!isatty(fd) || tcgetsid(fd) != getsid(0) || tcgetpgrp(fd) == getpgrp()) return;
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old);
  tcsetpgrp(fd, getpgrp());
  sigaction(SIGTTOU, &old, nullptr);
}

}  // namespace

TtyConsole::TtyConsole(int in_fd, int out_fd, bool utf8, bool gone_ends_visit, OwnedFd owned)
    : in_fd_(in_fd),
      out_fd_(out_fd),
      owned_(std::move(owned)),
      utf8_(utf8),
      gone_ends_visit_(gone_ends_visit),
      echoes_(isatty(in_fd) != 0) {
  InstallHangupSignals();
  TakeTerminal();
}

TtyConsole::~TtyConsole() { GiveBackTerminal(); }

void TtyConsole::TakeTerminal() {
  // Save both before changing either: they may be one terminal. The screen is the one the
  // status rows and the scrolling region are drawn on.
  SaveFdState(in_fd_, out_fd_ == in_fd_);
  if (out_fd_ != in_fd_) SaveFdState(out_fd_, true);
  MakeRaw(in_fd_);
  if (out_fd_ != in_fd_) MakeRaw(out_fd_);
}

void TtyConsole::GiveBackTerminal() {
  if (out_fd_ != in_fd_) RestoreFdState(out_fd_);
  RestoreFdState(in_fd_);
}

void TtyConsole::InputGone() {
  input_gone_ = true;
  if (gone_ends_visit_) NoteHangup();
}

void TtyConsole::OutputGone() {
  output_gone_ = true;
  if (gone_ends_visit_) NoteHangup();
}

void TtyConsole::Write(std::string_view bytes) {
  if (output_gone_) return;
  if (utf8_) {
    WriteRaw(Cp437ToUtf8(bytes));
  } else {
    WriteRaw(bytes);
  }
}

void TtyConsole::WriteRaw(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size() && !output_gone_) {
    const ssize_t n = write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{out_fd_, POLLOUT, 0};
      if (poll(&writable, 1, kWriteStallMilliseconds) == 0) return;
    } else {
      OutputGone();
    }
  }
}

bool TtyConsole::Fill(double seconds) {
  if (input_gone_) return false;
  pollfd readable{in_fd_, POLLIN, 0};
  if (poll(&readable, 1, static_cast<int>(std::ceil(seconds * 1000))) <= 0) return false;
  char buffer[kReadChunk];
  const ssize_t n = read(in_fd_, buffer, sizeof buffer);
  if (n > 0) {
    pending_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) InputGone();
  return false;
}

int TtyConsole::ReadKey() {
  if (pending_scan_ >= 0) {
    const int scan = pending_scan_;
    pending_scan_ = -1;
    return scan;
  }
  for (;;) {
    if (pending_.empty() && !Fill(0)) return -1;
    DecodedKey key = DecodeKey(pending_, false);
    // The rest of an escape sequence comes within moments, or it was the ESC key alone.
    while (key.match == KeyMatch::kPartial) {
      const bool more = pending_.size() < kLongestKeySequence && Fill(kEscapeWaitSeconds);
      key = DecodeKey(pending_, !more);
    }
    pending_.erase(0, key.length);
    if (key.byte < 0) continue;  // a key the door has no use for
    if (key.byte > 0) {
      // A letter beyond ASCII, typed in UTF-8 or Latin-1, becomes its code-page letter;
      // one the code page lacks is dropped.
      const int letter = utf8_ ? typed_.Take(static_cast<uint8_t>(key.byte)) : Latin1ToCp437(key.byte);
      if (letter < 0) continue;
      return letter;
    }
    if (key.scan == 0) continue;  // a typed NUL would read as the start of an extended key
    pending_scan_ = key.scan;
    return 0;
  }
}

bool TtyConsole::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    const int key = ReadKey();
    if (key < 0) {
      if (input_gone_ || HangupSignalled()) return !line.empty();
      pollfd readable{in_fd_, POLLIN, 0};
      poll(&readable, 1, -1);  // a hang-up signal wakes it too
      continue;
    }
    const bool lf_after_cr = key == kLineFeed && after_cr_;
    after_cr_ = key == kEnter;
    if (lf_after_cr) continue;
    if (key == 0) {
      ReadKey();  // extended keys edit nothing here
    } else if (key == kEnter || key == kLineFeed) {
      if (echoes_) Write("\r\n");
      return true;
    } else if (key == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      if (echoes_) Write("\b \b");
    } else if (key >= 32) {
      line += static_cast<char>(key);
      if (echoes_) Write(std::string(1, static_cast<char>(key)));
    }
  }
}

void TtyConsole::RunShell() {
  GiveBackTerminal();
  const char* shell = std::getenv("SHELL");
  if (shell == nullptr || *shell == '\0') shell = "/bin/sh";
  // As system() does: the terminal's interrupt keys are for the shell, not for the door.
  struct sigaction ignore {
  }, old_interrupt{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);
  const pid_t child = fork();
  if (child == 0) {
    // The sysop's shell has the keyboard's signals the door ignores.
    for (int keyboard : {SIGINT, SIGQUIT, SIGTSTP}) signal(keyboard, SIG_DFL);
    if (in_fd_ != 0) dup2(in_fd_, 0);
    if (out_fd_ != 1) dup2(out_fd_, 1);
    dup2(out_fd_, 2);
    execl(shell, shell, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  } else {
    LogLine(std::string("cannot start a shell: ") + std::strerror(errno));
  }
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  ReclaimForeground(in_fd_);
  TakeTerminal();
}

bool TtyConsole::Size(int& rows, int& columns) const {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string lower = Lower(value);
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}

namespace {

constexpr unsigned kTtyMajor = 5, kTtyMinor = 0;  // /dev/tty, whichever terminal it is

// The process's controlling terminal, from the seventh field of /proc/self/stat (after the
// command name, which may hold blanks and parentheses); 0 when it has none.
dev_t ControllingTerminal() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return 0;
  std::istringstream fields(stat.substr(name_end + 1));
  std::string state;
  long parent = 0, group = 0, session = 0;
  unsigned long tty = 0;
  if (!(fields >> state >> parent >> group >> session >> tty) || tty == 0) return 0;
  return makedev((tty >> 8) & 0xfff, (tty & 0xff) | ((tty >> 12) & 0xfff00));
}

// The terminal device an open file is, with /dev/tty taken as the terminal it stands for.
dev_t TerminalDevice(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return 0;
  if (st.st_rdev == makedev(kTtyMajor, kTtyMinor)) return ControllingTerminal();
  return st.st_rdev;
}

// Whether the console is the terminal the caller types on: by whatever name it was opened
// (its /dev/pts name, /dev/tty, /dev/stdin, /proc/self/fd/0), it is the same device.
bool IsCallersTerminal(int console_fd) {
  const dev_t console = TerminalDevice(console_fd);
  if (console == 0) return false;
  for (int caller : {0, 1}) {
    if (TerminalDevice(caller) == console) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<LocalConsole> OpenLocalConsole(bool local_visit) {
  const bool utf8 = LocaleIsUtf8();
  if (local_visit) return std::make_unique<TtyConsole>(0, 1, utf8, true);
  // Never the controlling terminal by itself: under a BBS in a terminal every node would fight over it.
  const char* path = std::getenv("CORVANT_CONSOLE");
  if (path == nullptr || *path == '\0') return nullptr;
  OwnedFd terminal(open(path, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal) {
    LogLine(std::string("cannot open the console ") + path + ": " + std::strerror(errno));
    return nullptr;
  }
  const int fd = terminal.get();
  if (!isatty(fd)) {
    LogLine(std::string("the console ") + path + " is not a terminal");
    return nullptr;
  }
  // The sysop keys (the shell among them) must never reach the caller's own terminal.
  if (IsCallersTerminal(fd)) {
    LogLine(std::string("the console ") + path + " is the caller's own terminal");
    return nullptr;
  }
  return std::make_unique<TtyConsole>(fd, fd, utf8, false, std::move(terminal));
}

}  // namespace corvanta
