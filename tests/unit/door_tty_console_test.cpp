// The sysop's console on a real pseudo-terminal: raw mode, keys, UTF-8 output, line input, shell.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "door/system/hangup_signals.h"
#include "door/transport/tty_console.h"
#include "pty_pair.h"

namespace corvanta {
namespace {

using testing::PtyPair;
using namespace std::string_literals;

TEST(TtyConsole, DecodesKeysIntoBytesAndExtendedKeys) {
  PtyPair pty;
  TtyConsole console(pty.door_fd, pty.door_fd, false, false);
  EXPECT_EQ(console.ReadKey(), -1);
  pty.Send(
      "a\x1b[A\x1b[1;5C\x1b[21~\x7f"
      "\0b"s);
  pty.AwaitInput();
  const int expected[] = {'a', 0, 72, 0, 68, 8, 'b', -1};
  for (int key : expected) EXPECT_EQ(console.ReadKey(), key);
}

TEST(TtyConsole, WritesUtf8ToAUtf8TerminalAndCp437Otherwise) {
  for (const bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    PtyPair pty;
    TtyConsole console(pty.door_fd, pty.door_fd, utf8, false);
    console.Write(
        "\x1b[1;37;40m\xdb\xc9"
        "A\n");
    const std::string expected = utf8 ? "\x1b[1;37;40m\xe2\x96\x88\xe2\x95\x94"
                                        "A\n"
                                      : "\x1b[1;37;40m\xdb\xc9"
                                        "A\n";
    EXPECT_EQ(pty.Receive(expected.size()), expected);
  }
}

TEST(TtyConsole, ReadLineEditsWithEchoAndEndsAtEndOfInput) {
  PtyPair pty;
  auto console = std::make_optional<TtyConsole>(pty.door_fd, pty.door_fd, false, false);
  pty.Send(
      "ab\x7f"
      "c\x1b[Ad\r");
  std::string line;
  ASSERT_TRUE(console->ReadLine(line));
  EXPECT_EQ(line, "acd");
  EXPECT_EQ(pty.Receive(9), "ab\b \bcd\r\n");
  close(pty.far_fd);  // the terminal goes away
  pty.far_fd = -1;
  EXPECT_FALSE(console->ReadLine(line));
  EXPECT_EQ(console->PollFd(), -1);
  EXPECT_EQ(console->ReadKey(), -1);
  EXPECT_FALSE(HangupSignalled());  // a remote visit's console going away leaves the caller on line
}

TEST(TtyConsole, LinesFromAPipeEndAtCrLfOnceAndTheScreenOutlivesTheKeyboard) {
  int keys[2], screen[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(screen), 0);
  ASSERT_EQ(write(keys[1], "1\r\n\r\n4\n", 8), 8);
  close(keys[1]);
  {
    TtyConsole console(keys[0], screen[1], false, false);
    std::string line;
    std::vector<std::string> lines;
    while (console.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "", "4"}));
    console.Write("bye\r\n");  // after the end of input
  }
  char out[16] = {};
  EXPECT_EQ(read(screen[0], out, sizeof out), 5);
  EXPECT_STREQ(out, "bye\r\n");
  for (int fd : {keys[0], screen[0], screen[1]}) close(fd);
}

// The caller's terminal is the door's standard input and output and its controlling
// terminal, as under a BBS that runs the door in a pseudo-terminal; each name for it is
// refused, the sysop's own terminal is taken. Run in a child, which can take a new
// controlling terminal.
TEST(TtyConsole, TheConsoleOfARemoteVisitIsNeverTheCallersOwnTerminal) {
  PtyPair caller, sysop;
  const std::string caller_name = ttyname(caller.door_fd), sysop_name = ttyname(sysop.door_fd);
  const pid_t child = fork();
  if (child == 0) {
    if (setsid() < 0 || ioctl(caller.door_fd, TIOCSCTTY, 0) != 0) _exit(100);
    dup2(caller.door_fd, 0);
    dup2(caller.door_fd, 1);
    int wrong = 0;
    for (const std::string& name : {caller_name, "/dev/tty"s, "/dev/stdin"s, "/proc/self/fd/0"s}) {
      setenv("CORVANT_CONSOLE", name.c_str(), 1);
      if (OpenLocalConsole(false) != nullptr) wrong |= 1 << (&name - &caller_name);
    }
    setenv("CORVANT_CONSOLE", sysop_name.c_str(), 1);
    if (OpenLocalConsole(false) == nullptr) wrong |= 64;
    _exit(wrong);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "bit n: name n was taken (caller, /dev/tty, /dev/stdin, "
                                       "/proc/self/fd/0), 64: the sysop's terminal was refused";
}

// Letters beyond ASCII reach the door as their code-page letters: UTF-8 on a UTF-8
// terminal, Latin-1 on another; what the code page lacks is dropped. The echo is shown in
// the terminal's own character set.
TEST(TtyConsole, TypedLettersBeyondAsciiBecomeTheirCodePageLetters) {
  struct Case {
    bool utf8;
    std::string typed, line, echo;
  } cases[] = {
      {true, "Jos\xc3\xa9 M\xc3\xbcller\r", "Jos\x82 M\x81ller", "Jos\xc3\xa9 M\xc3\xbcller\r\n"},
      {true,
       "a\xe2\x82\xac"
       "b\xc3"
       "z\r",
       "abz", "abz\r\n"},                                                 // no euro sign; a cut-off letter
      {false, "Jos\xe9 \xc6\x85\r", "Jos\x82 \x92", "Jos\x82 \x92\r\n"},  // 0x85 is no letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PtyPair pty;
    TtyConsole console(pty.door_fd, pty.door_fd, c.utf8, false);
    pty.Send(c.typed);
    pty.AwaitInput();
    std::string line;
    ASSERT_TRUE(console.ReadLine(line));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(pty.Receive(c.echo.size()), c.echo);
  }
}

TEST(TtyConsole, ALocalVisitsTerminalGoingAwayEndsTheVisit) {
  PtyPair pty;
  TtyConsole console(pty.door_fd, pty.door_fd, false, true);
  close(pty.far_fd);
  pty.far_fd = -1;
  EXPECT_EQ(console.ReadKey(), -1);
  EXPECT_TRUE(HangupSignalled());
  ClearHangupForTest();
}

TEST(TtyConsole, RawForItsLifetimeAndAgainAfterTheShell) {
  PtyPair pty;
  const termios cooked = pty.Modes();
  {
    TtyConsole console(pty.door_fd, pty.door_fd, false, false);
    EXPECT_EQ(pty.Modes().c_lflag & (ECHO | ICANON | ISIG), 0u);
    const char* old_shell = std::getenv("SHELL");
    const std::string saved = old_shell ? old_shell : "";
    setenv("SHELL", "/bin/true", 1);
    console.RunShell();
    if (old_shell) {
      setenv("SHELL", saved.c_str(), 1);
    } else {
      unsetenv("SHELL");
    }
    EXPECT_EQ(pty.Modes().c_lflag & (ECHO | ICANON | ISIG), 0u);
  }
  EXPECT_EQ(pty.Modes().c_lflag, cooked.c_lflag);
  EXPECT_EQ(pty.Modes().c_oflag, cooked.c_oflag);
}

TEST(TtyConsole, TheScreenIsGivenBackWholeWithTheStatusRowsCleared) {
  PtyPair pty;
  {
    TtyConsole console(pty.door_fd, pty.door_fd, false, false);
    console.Write("\x1b[1;23r\x1b[5;1f\x1b[5;37;40m");
    pty.Receive(22);
  }
  // The cursor stays where the door left it; the scrolling region, the attributes, the cursor
  // and rows 24 and 25 are as a shell expects them.
  EXPECT_EQ(pty.Receive(43),
            "\x1b"
            "7\x1b[r\x1b[24;1H\x1b[0m\x1b[2K\x1b[25;1H\x1b[2K\x1b"
            "8\x1b[0m\x1b[?25h");
}

TEST(LocaleIsUtf8, TheFirstSetVariableDecides) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    bool utf8;
  };
  // An empty variable counts as unset, so the second case is decided by LC_CTYPE. The spelling
  // "utf8" is accepted too.
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", true},
      {"", "de_DE.utf8", "C", true},
      {"C", nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, nullptr, false},
  };
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  // An optional keeps apart a variable that was unset and one that was set to nothing.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i) {
    if (const char* value = std::getenv(names[i])) saved[i] = value;
  }
  const auto set = [](const char* name, const char* value) {
    // A null pointer stands for an unset variable, as setenv needs a real string.
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("LC_ALL", c.all);
    set("LC_CTYPE", c.ctype);
    set("LANG", c.lang);
    EXPECT_EQ(LocaleIsUtf8(), c.utf8) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-");
  }
  // The environment is shared with the other tests of the process, so each variable returns to its
  // former value or is removed again.
  for (int i = 0; i < 3; ++i) set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

}  // namespace
}  // namespace corvanta
