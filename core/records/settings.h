// sysop.cfg: the eleven game settings, one table for reading and for the utility's prompts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace corvanta {

struct SysopSettings {
  float GameDays = 0;               // 1 game days per real day
  std::string ColourBulletinPath;   // 2
  std::string MonoBulletinPath;     // 3
  float VisitsPerDay = 0;           // 4 (at most 9)
  int16_t MinutesPerVisit = 999;    // 5 (999: no limit of its own)
  std::string StatusLines = "Y";    // 6
  std::string UseAccessList = "N";  // 7
  std::string Reserved = "N";       // 8
  std::string LocalDisplay = "Y";   // 9
  float CovertActions = 0;          // 10
  float VaultAttempts = 0;          // 11
};

// One line of sysop.cfg: its place and the setting it holds. The kind of line follows from
// the setting's type: texts are plain lines, numbers value lines.
struct SettingLine {
  int position;  // 1 to 11
  std::variant<float SysopSettings::*, int16_t SysopSettings::*, std::string SysopSettings::*> field;
};
// The eleven lines of sysop.cfg in file order.
const std::array<SettingLine, 11>& SysopSettingLines();

SysopSettings ReadSysopSettings(const std::string& path);  // GameFileError when damaged
std::string FormatSysopSettings(const SysopSettings& settings);

}  // namespace corvanta
