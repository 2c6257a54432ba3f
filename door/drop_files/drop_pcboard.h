// PCBoard's fixed-size records: PCBOARD.SYS, USERS.SYS and the caller's record of the
// users file, read into the door state and written back with every byte the door does
// not own left as it was. The paths that join them are worked out here too; opening the
// files is the caller's (see drop_formats.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/state/door_state.h"
#include "door/system/clock.h"

namespace corvanta {

constexpr size_t kPcboardSysSize = 128;
constexpr size_t kUsersSysSize = 258;
constexpr size_t kUsersRecordSize = 400;

// PCBOARD.SYS (kept whole in state.Drop.record, bytes past the record included). A type-2
// visit (state.DropType 2) skips the password, minutes used, offset-80 text and full name.
void ReadPcboardSys(std::string_view bytes, DoorState& state, const ClockTime& now);
// The record as read with the door's fields updated; anything past 128 bytes unchanged.
std::string WritePcboardSys(const DoorState& state, const ClockTime& now);

// USERS.SYS, the first record (kept whole in state.Drop.users_sys).
void ReadUsersSys(std::string_view bytes, DoorState& state, const ClockTime& now);
std::string WriteUsersSys(const DoorState& state, const ClockTime& now);

// The caller's 400-byte record of the users file (kept in state.Drop.users_record). For a
// type-2 visit only the dates come from here; the rest came from USERS.SYS.
void ReadUsersRecord(std::string_view record, DoorState& state);
std::string WriteUsersRecord(const DoorState& state);

// Where the caller's record starts in the users file: (record number - 1) x 400, or
// nullopt for a record number below 1.
std::optional<uint64_t> UsersRecordOffset(int32_t record_number);
// The users file named by PCBOARD.DAT: its line 29, trimmed.
std::string UsersFilePath(std::string_view pcboard_dat_text);
// PCBOARD.DAT: the PCBDAT variable when set (pass nullptr when not); otherwise for type 1
// the drop path with "DAT" for its last three characters, for type 2 the directory of
// USERS.SYS followed by "PCBOARD.DAT".
std::string PcboardDatPath(std::string_view drop_path, int16_t drop_type, const char* pcbdat);
// The PCBOARD.SYS of a type-2 visit: the directory of USERS.SYS followed by "PCBOARD.SYS".
std::string PcboardSysBesideUsersSys(std::string_view users_sys_path);

// Day number of a YYMMDD date as PCBoard counts it (years of 365.25 days from 1900, no
// leap-day correction within the year), kept to the 16 bits USERS.SYS stores.
uint16_t PcboardDayNumber(std::string_view yymmdd);

// The two-character flag texts: "-1" on, " 0" off.
std::string PcboardFlag(bool on);

}  // namespace corvanta
