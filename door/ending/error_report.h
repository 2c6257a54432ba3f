// Fatal framework failures: shown locally, logged to QUORVEX.ERR, then the program ends.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "door/door.h"

namespace corvanta {

const char* ErrorText(int16_t code);
// The table's code for a run-time failure caught at the top: a FileError
// carries its own, exhausted memory is 7, a failed system call goes by its errno.
int16_t ErrorCodeFor(const std::exception& failure);
// The QUORVEX.ERR line without its line end.
std::string ErrorLogLine(int16_t code, int16_t location, const ClockTime& when);
// Show, log and end without write-back; never returns (throws DoorExit).
[[noreturn]] void ReportError(Door& door, int16_t code, int16_t location);

}  // namespace corvanta
