// The door: one DoorState and the edges it talks through, built by main and passed by reference.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "door/state/door_state.h"
#include "door/system/clock.h"
#include "door/transport/local_console.h"
#include "door/transport/screen_model.h"
#include "door/transport/transport.h"

namespace corvanta {

// Thrown once the visit has ended (ExitDoor, ReportError); main returns `status`.
struct DoorExit {
  int status = 0;
};

// Thrown when a connection is refused before its visit began (a door-server handshake that
// does not pass); the game writes `line` to its visit log unless it is empty (a refusal the
// log has counted already), and nothing else has happened.
struct VisitRefused {
  std::string line;
};

// How a visit ended: the game's own choice (a quit, a refusal), or one of the framework's.
enum class VisitEnd { ByGame, HungUp, TimedOut, TimeExpired, SysopDumped, Error };

class Door {
 public:
  Door(Clock& clock, Transport& transport, LocalConsole* console)
      : clock(clock), transport(transport), console(console) {}
  // Whatever is still gathered goes out, also when a failure report ends the visit.
  ~Door() { Flush(); }
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  DoorState state;
  Clock& clock;
  Transport& transport;
  LocalConsole* console;  // null when the visit has no local console
  ScreenModel screen;

  // Told once how the visit ends, before anything else of the ending (the game logs it).
  std::function<void(VisitEnd)> on_visit_end;
  // Told what failed (the file and the error) when a failure the framework reports ends the
  // visit after the game's part of it is over (the drop file's write-back): the game logs it.
  std::function<void(const std::string&)> on_failure;
  // Offered every local key a prompt reads (a byte, or kExtendedKey + scan code); true when
  // the key ends the prompt. Start-up installs the sysop's keys; a door without them has none.
  bool (*on_sysop_key)(Door& door, int key) = nullptr;

  // The three sinks; only these touch a device.
  // To the caller, when there is one (UTF-8 conversion when the caller asked for it). The
  // bytes are gathered and sent in one write when the door next waits (Flush) or once a few
  // kilobytes are waiting, so a screen reaches a telnet or socket caller in one go.
  void ToCaller(std::string_view bytes);
  // Send what ToCaller gathered; run before every wait and before the connection closes.
  void Flush();
  // To the local console when LocalDisplay is on and there is one.
  void ToLocal(std::string_view bytes);
  // Into the screen model of what the caller sees.
  void ToScreen(std::string_view bytes) { screen.Feed(bytes); }

  int32_t NowSeconds() { return SecondsSinceMidnight(clock.Now()); }

 private:
  std::string gathered_;  // caller bytes not yet sent
};

}  // namespace corvanta
