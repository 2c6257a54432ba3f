// The sysop's local console: a terminal that mirrors the caller's screen and gives sysop keys.
#pragma once

#include <string>
#include <string_view>

namespace corvanta {

class LocalConsole {
 public:
  virtual ~LocalConsole() = default;
  // Write CP437 text with ANSI sequences (converted for a UTF-8 terminal).
  virtual void Write(std::string_view bytes) = 0;
  // Next key: a byte, or 0 followed (next call) by the PC scan code of an extended key; -1 when none.
  virtual int ReadKey() = 0;
  virtual int PollFd() const = 0;
  // Read one line typed by the sysop (cooked echo); false at end of input.
  virtual bool ReadLine(std::string& line) = 0;
  // Give the terminal back to the sysop's shell for a while, then take raw mode again.
  virtual void RunShell() = 0;
  // The screen's rows and columns; false when they are not known.
  virtual bool Size(int& /*rows*/, int& /*columns*/) const { return false; }
};

}  // namespace corvanta
