// The sysop's local console on a terminal: the door's own terminal in a local visit, or the
// device named by CORVANT_CONSOLE in a remote one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "door/system/owned_fd.h"
#include "door/text/cp437.h"
#include "door/transport/local_console.h"

namespace corvanta {

class TtyConsole final : public LocalConsole {
 public:
  // `gone_ends_visit`: the sysop is the player (a local visit), so a terminal that goes away
  // ends the visit like a hang-up. `owned`: a descriptor closed at the end (none for the
  // door's own terminal).
  TtyConsole(int in_fd, int out_fd, bool utf8, bool gone_ends_visit, OwnedFd owned = OwnedFd());
  ~TtyConsole() override;
  TtyConsole(const TtyConsole&) = delete;
  TtyConsole& operator=(const TtyConsole&) = delete;

  void Write(std::string_view bytes) override;
  int ReadKey() override;
  // -1 once the terminal has gone, so a closed terminal never wakes the door in a loop.
  int PollFd() const override { return input_gone_ ? -1 : in_fd_; }
  bool ReadLine(std::string& line) override;
  void RunShell() override;
  bool Size(int& rows, int& columns) const override;

 private:
  void TakeTerminal();
  void GiveBackTerminal();
  // Read what is waiting, waiting up to `seconds` for it; false when nothing came.
  bool Fill(double seconds);
  // The keyboard ended (end of input) or the screen went away; either counts as a hang-up
  // of a local visit, but the screen of a finished keyboard still shows the goodbye.
  void InputGone();
  void OutputGone();
  void WriteRaw(std::string_view bytes);

  int in_fd_;
  int out_fd_;
  OwnedFd owned_;  // closed after the terminal is given back
  bool utf8_;
  bool gone_ends_visit_;
  bool echoes_;  // the input is a terminal the sysop types on
  bool input_gone_ = false;
  bool output_gone_ = false;
  bool after_cr_ = false;  // an LF straight after a CR ends no second line
  std::string pending_;    // bytes read but not yet decoded
  Utf8ToCp437 typed_;      // the letters of a UTF-8 terminal
  int pending_scan_ = -1;
};

// True when LC_ALL, LC_CTYPE or LANG (the first one set) names UTF-8.
bool LocaleIsUtf8();

// The local console of this visit: the terminal on standard input and output in a local
// visit, the CORVANT_CONSOLE terminal in a remote one, or none.
std::unique_ptr<LocalConsole> OpenLocalConsole(bool local_visit);

}  // namespace corvanta
