// The BBS drop-file formats: one pure reader and writer per format (text in, fields out;
// door state in, bytes out) and the table that chooses among them by the file's name.
//
// No function here touches a file. DoorInit opens the drop file, checks that it exists
// (reporting error 53 at the format's `location` when it does not), hands the bytes to
// `read`, and at the end of the visit ExitDoor writes what `write` returns.
//
// Before `read` runs DoorInit refuses a file that DropFileMisfit finds of another shape (a
// DOOR.SYS under the name DOOR32.SYS, an empty file), and the caller sets state.DropType (from the table) and
// state.DropPath (upper case; DORINFOx.DEF takes its node digit from the file name in it). Readers never
// throw for content: missing lines count as empty and numbers are clamped into their fields.
//
// Multi-file glue that DoorInit and ExitDoor do around the table (paths from drop_pcboard.h):
//
//  1 PCBOARD.SYS  read:  table read (the record; state.Drop.users_record_number is set).
//                        A blank connect speed leaves state.Speed empty: then end at once,
//                        silently, writing nothing. PCBOARD.DAT from PcboardDatPath();
//                        UsersFilePath() of its text gives the users file; read the
//                        record at UsersRecordOffset(state.Drop.users_record_number)
//                        (kUsersRecordSize bytes) into ReadUsersRecord(). Keep the users
//                        file's path in state.Drop.users_file_path.
//                 write: WriteUsersRecord() into the users file at the same offset, then
//                        the table write to PCBOARD.SYS.
//  2 USERS.SYS    read:  table read (USERS.SYS), then PCBOARD.SYS from
//                        PcboardSysBesideUsersSys(): shorter than kPcboardSysSize bytes
//                        means "Error reading PCBOARD.SYS" and the end; otherwise
//                        ReadPcboardSys() (it skips the fields a type-1 visit alone takes),
//                        the same blank-speed rule, then PCBOARD.DAT and ReadUsersRecord()
//                        as for type 1.
//                 write: WriteUsersRecord(), WritePcboardSys() to the PCBOARD.SYS beside,
//                        then the table write to USERS.SYS.
//  8 USERINFO.DAT read:  ReadDoorSys() of DoorSysBesideUserinfo() first (a missing DOOR.SYS
//                        is error 53 at location 30), then the table read; only USERINFO.DAT
//                        is written back.
//  9 GTUSER.BBS   read:  the table read, then ComPort and Node from configuration lines 5
//                        and 6 (missing or below 1 means 1); the reader leaves both alone.
// 11 DOOR32.SYS   read:  the table read; state.Drop.socket_handle is the descriptor the BBS
//                        left open for comm types 1 and 2 (-1 for a local caller or when the
//                        line holds no number), for DoorInit to check before using it.
//
// CHAIN.TXT, GTUSER.BBS and DOOR32.SYS are never written back (`write` is null).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/state/door_state.h"
#include "door/system/clock.h"

namespace corvanta {

using DropReader = void (*)(std::string_view bytes, DoorState& state, const ClockTime& now);
using DropWriter = std::string (*)(const DoorState& state, const ClockTime& now);

// What a line file must hold to be read as its format at all: enough lines, the caller's
// name where the name belongs and whole numbers where the door reads numbers. A file of
// another format under the format's name fails it at one of these lines.
struct DropShape {
  int16_t lines = 0;                      // at least this many lines (0: a record format)
  int16_t name_line = 0;                  // the caller's name, 0 for none
  std::array<int16_t, 8> number_lines{};  // each 1-based; 0 ends the list
};

struct DropFormat {
  const char* ending;  // matched at the end of the upper-cased path; DORINFO: within the last 12
  int16_t type;        // DropType: 1..10, 11 DOOR32.SYS
  int16_t location;    // error location reported when the file is missing
  DropReader read;
  DropWriter write;  // nullptr: never written back
  DropShape shape;
};

// The format for an upper-cased drop-file path, or nullptr when the name is of no known kind.
// Locations: 50 PCBOARD.SYS, 55 USERS.SYS, 30 DOOR.SYS, 20 CALLINFO.BBS, 130 CHAIN.TXT,
// 40 DORINFOx.DEF, 120 SFDOORS.DAT, 75 USERINFO.DAT, 45 GTUSER.BBS, 73 TRIBBS.SYS,
// 35 DOOR32.SYS.
const DropFormat* ChooseDropFormat(std::string_view upper_path);

// The line formats.
void ReadDoorSys(std::string_view bytes, DoorState& state, const ClockTime& now);
std::string WriteDoorSys(const DoorState& state, const ClockTime& now);
void ReadDoor32Sys(std::string_view bytes, DoorState& state, const ClockTime& now);
void ReadCallinfo(std::string_view bytes, DoorState& state, const ClockTime& now);
std::string WriteCallinfo(const DoorState& state, const ClockTime& now);
void ReadChainTxt(std::string_view bytes, DoorState& state, const ClockTime& now);
void ReadDorinfo(std::string_view bytes, DoorState& state, const ClockTime& now);
std::string WriteDorinfo(const DoorState& state, const ClockTime& now);
void ReadSfdoors(std::string_view bytes, DoorState& state, const ClockTime& now);
std::string WriteSfdoors(const DoorState& state, const ClockTime& now);
void ReadUserinfo(std::string_view bytes, DoorState& state, const ClockTime& now);
std::string WriteUserinfo(const DoorState& state, const ClockTime& now);
void ReadGtuser(std::string_view bytes, DoorState& state, const ClockTime& now);
void ReadTribbs(std::string_view bytes, DoorState& state, const ClockTime& now);
std::string WriteTribbs(const DoorState& state, const ClockTime& now);

// The format's name as sysops know it ("DORINFOx.DEF" for the DORINFO files).
std::string_view DropFormatName(const DropFormat& format);

// Why the bytes cannot be the format's, naming the first line that does not fit
// ("line 1 \"COM1:\" is not a number"), or nothing when they fit its shape.
std::optional<std::string> DropFileMisfit(const DropFormat& format, std::string_view bytes);

// The DOOR.SYS that USERINFO.DAT visits read first: the path with its last 12 characters
// replaced by "DOOR.SYS".
std::string DoorSysBesideUserinfo(std::string_view userinfo_path);

}  // namespace corvanta
