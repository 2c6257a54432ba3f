// One input through every drop-file reader and writer, shared by the libFuzzer harness and
// its deterministic GoogleTest twin.
#pragma once

#include <string>
#include <string_view>

#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_pcboard.h"

namespace corvanta::testing {

// Read the bytes as every format and write each back, then check that the write-back
// settles. Returns the name of a format whose write-back kept changing, or "".
inline std::string ExerciseDropCodecs(std::string_view bytes) {
  static constexpr const char* kPaths[] = {
      "C:\\PCB\\PCBOARD.SYS", "C:\\PCB\\USERS.SYS", "DOOR.SYS",   "CALLINFO.BBS", "CHAIN.TXT", "DORINFO3.DEF",
      "SFDOORS.DAT",          "USERINFO.DAT",       "GTUSER.BBS", "TRIBBS.SYS",   "DOOR32.SYS"};
  const ClockTime now{1993, 12, 24, 23, 59, 0};
  for (const char* path : kPaths) {
    const DropFormat* format = ChooseDropFormat(path);
    if (format == nullptr) return path;
    DoorState state;
    state.DropPath = path;
    state.DropType = format->type;
    DropFileMisfit(*format, bytes);
    format->read(bytes, state, now);
    if (format->write == nullptr) continue;
    // A file read back and written again settles after one round: the rules may turn a
    // value into its written form once (a TRIBBS.SYS port speed "LOCAL" goes back as "0",
    // which reads as the connect speed), but never drift further.
    std::string written = format->write(state, now);
    for (int round = 0; round < 2; ++round) {
      DoorState again;
      again.DropPath = path;
      again.DropType = format->type;
      format->read(written, again, now);
      std::string rewritten = format->write(again, now);
      if (round == 1 && rewritten != written) return path;
      written = std::move(rewritten);
    }
  }
  DoorState state;
  state.DropType = 1;
  ReadUsersRecord(bytes, state);
  if (WriteUsersRecord(state).size() != kUsersRecordSize) return "users record";
  UsersFilePath(bytes);
  PcboardDayNumber(bytes);
  return "";
}

}  // namespace corvanta::testing
