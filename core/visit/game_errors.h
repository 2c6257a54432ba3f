// Where a damaged or missing game file is reported: the location codes of the game's files.
#pragma once

#include <cstdint>
#include <string>

#include "core/records/visit.h"

namespace corvanta {

// Location codes of the error log for the game's own files (the framework's are below 200).
inline constexpr int16_t kLocationStartUpFiles = 200;
inline constexpr int16_t kLocationPlayerFiles = 210;

// Tell the caller the game is not ready, then report the fault and end the visit.
// `code` is the error number of the framework's table: 53 a missing file, 62 a damaged one.
[[noreturn]] void GameNotReady(Visit& visit, int16_t code, int16_t location, const std::string& detail);

}  // namespace corvanta
