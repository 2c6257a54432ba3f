#include "door/drop_files/drop_formats.h"

#include <array>

#include "door/drop_files/drop_lines.h"
#include "door/drop_files/drop_pcboard.h"

namespace corvanta {

namespace {

// In the order the names are tried; DOOR32.SYS last, as it came after the first ten.
// The shapes ask only for what the readers need: BBS packages leave lines they do not
// use empty (DOOR.SYS 28 and 29) and end short variants early.
constexpr std::array<DropFormat, 11> kDropFormats{{
    {"PCBOARD.SYS", 1, 50, ReadPcboardSys, WritePcboardSys, {}},
    {"USERS.SYS", 2, 55, ReadUsersSys, WriteUsersSys, {}},
    {"DOOR.SYS", 3, 30, ReadDoorSys, WriteDoorSys, {20, 10, {4, 15, 16, 19}}},
    {"CALLINFO.BBS", 4, 20, ReadCallinfo, WriteCallinfo, {22, 1, {4, 5, 8, 9, 22}}},
    {"CHAIN.TXT", 5, 130, ReadChainTxt, nullptr, {21, 3, {1, 11, 13, 15, 16, 21}}},
    {"DORINFO", 6, 40, ReadDorinfo, WriteDorinfo, {12, 7, {11, 12}}},
    {"SFDOORS.DAT", 7, 120, ReadSfdoors, WriteSfdoors, {24, 2, {1, 6, 7, 11, 24}}},
    {"USERINFO.DAT", 8, 75, ReadUserinfo, WriteUserinfo, {8, 1, {8}}},
    {"GTUSER.BBS", 9, 45, ReadGtuser, nullptr, {1, 0, {}}},
    {"TRIBBS.SYS", 10, 73, ReadTribbs, WriteTribbs, {12, 2, {1, 4, 7, 11, 12}}},
    {"DOOR32.SYS", 11, 35, ReadDoor32Sys, nullptr, {11, 6, {1, 2, 5, 8, 9, 10, 11}}},
}};

constexpr int16_t kDorinfoType = 6;

}  // namespace

const DropFormat* ChooseDropFormat(std::string_view upper_path) {
  for (const DropFormat& format : kDropFormats) {
    std::string_view ending = format.ending;
    // DORINFO1.DEF to DORINFO9.DEF, and DORINFO.DEF without a digit.
    std::string_view last12 = upper_path.substr(WithoutLast(upper_path, 12).size());
    bool match = format.type == kDorinfoType ? last12.find(ending) != std::string_view::npos
                                             : upper_path.ends_with(ending);
    if (match) return &format;
  }
  return nullptr;
}

std::string_view DropFormatName(const DropFormat& format) {
  return format.type == kDorinfoType ? "DORINFOx.DEF" : format.ending;
}

std::string DoorSysBesideUserinfo(std::string_view userinfo_path) {
  return std::string(WithoutLast(userinfo_path, 12)) + "DOOR.SYS";
}

}  // namespace corvanta
