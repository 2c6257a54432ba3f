// Fatal framework failures: shown locally, logged to QUORVEX.ERR, then the program ends.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "door/door.h"

namespace corvanta {

// A run-time failure with its error code from the framework's table (53 file not found ...).
struct DoorError : std::runtime_error {
  DoorError(int16_t code, int16_t location, const std::string& what)
      : std::runtime_error(what), code(code), location(location) {}
  int16_t code;
  int16_t location;
};

const char* ErrorText(int16_t code);
// The table's code for a run-time failure caught at the top: a FileError or DoorError
// carries its own, exhausted memory is 7, a failed system call goes by its errno.
int16_t ErrorCodeFor(const std::exception& failure);
// The QUORVEX.ERR line without its line end.
std::string ErrorLogLine(int16_t code, int16_t location, const ClockTime& when);
// Show, log and end without write-back; never returns (throws DoorExit).
[[noreturn]] void ReportError(Door& door, int16_t code, int16_t location);

}  // namespace corvanta
