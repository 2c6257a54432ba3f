/*
 * Picks the reader and writer for a drop file by comparing its upper-cased path with a fixed
 * table, where the first matching row wins. The comparison is case-sensitive and looks only at the
 * end of the path, so MYDOOR.SYS also selects the DOOR.SYS row.
 */
#include "door/drop_formats.h"

#include <array>

#include "door/drop_lines.h"
#include "door/drop_pcboard.h"

namespace corvanta {

namespace {

// In the order the names are tried; DOOR32.SYS last, as it came after the first ten.
constexpr std::array<DropFormat, 11> kDropFormats{{
    {"PCBOARD.SYS", 1, 50, ReadPcboardSys, WritePcboardSys},
    {"USERS.SYS", 2, 55, ReadUsersSys, WriteUsersSys},
    {"DOOR.SYS", 3, 30, ReadDoorSys, WriteDoorSys},
    {"CALLINFO.BBS", 4, 20, ReadCallinfo, WriteCallinfo},
    {"CHAIN.TXT", 5, 130, ReadChainTxt, nullptr},
    {"DORINFO", 6, 40, ReadDorinfo, WriteDorinfo},
    {"SFDOORS.DAT", 7, 120, ReadSfdoors, WriteSfdoors},
    {"USERINFO.DAT", 8, 75, ReadUserinfo, WriteUserinfo},
    {"GTUSER.BBS", 9, 45, ReadGtuser, nullptr},
    {"TRIBBS.SYS", 10, 73, ReadTribbs, WriteTribbs},
    {"DOOR32.SYS", 11, 35, ReadDoor32Sys, nullptr},
}};

constexpr int16_t kDorinfoType = 6;

}  // namespace

const DropFormat* ChooseDropFormat(std::string_view upper_path) {
  for (const DropFormat& format : kDropFormats) {
    std::string_view ending = format.ending;
    // DORINFO1.DEF to DORINFO9.DEF, and DORINFO.DEF without a digit.
    std::string_view last12 = upper_path.substr(WithoutLast(upper_path, 12).size());
    // The name without a digit has eleven characters, so the last twelve may begin with a path
    // separator; searching inside them accepts both forms.
    bool match = format.type == kDorinfoType ? last12.find(ending) != std::string_view::npos
                                             : upper_path.ends_with(ending);
    if (match) return &format;
  }
  return nullptr;
}

// USERINFO.DAT is twelve characters long, so C:\BBS\USERINFO.DAT becomes C:\BBS\DOOR.SYS.
std::string DoorSysBesideUserinfo(std::string_view userinfo_path) {
  return std::string(WithoutLast(userinfo_path, 12)) + "DOOR.SYS";
}

}  // namespace corvanta
