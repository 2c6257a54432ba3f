/*
 * Turns the lines of sysop.cfg into a SysopSettings and back into text, both by walking one table
 * of member pointers. The type of each pointer picks how its line is parsed or formatted. The
 * reader only moves forward, so the table's order has to be the file's order; the position numbers
 * serve the error message alone.
 */
#include "core/records/settings.h"

#include <cmath>
#include <vector>

#include "core/records/value_line.h"
#include "door/system/file_layer.h"

namespace corvanta {

namespace {

// Overloaded visitors for the three kinds of setting.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

const std::array<SettingLine, 11>& SysopSettingLines() {
  using S = SysopSettings;
  static const std::array<SettingLine, 11> lines = {{
      {1, &S::GameDays},
      {2, &S::ColourBulletinPath},
      {3, &S::MonoBulletinPath},
      {4, &S::VisitsPerDay},
      {5, &S::MinutesPerVisit},
      {6, &S::StatusLines},
      {7, &S::UseAccessList},
      {8, &S::Reserved},
      {9, &S::LocalDisplay},
      {10, &S::CovertActions},
      {11, &S::VaultAttempts},
  }};
  return lines;
}

SysopSettings ReadSysopSettings(const std::string& path) {
  ValueReader in = ValueReader::FromFile(path);
  SysopSettings settings;
  // Numbers skip blank lines before them, but texts take the next line as it is, so an empty path
  // stays empty instead of pulling in the line after it.
  for (const SettingLine& line : SysopSettingLines()) {
    std::visit(Overloaded{
                   [&](float SysopSettings::*field) { settings.*field = in.Float(); },
                   [&](std::string SysopSettings::*field) { settings.*field = in.PlainLine(); },
                   [&](int16_t SysopSettings::*field) {
                     // A whole number as the integer setting takes it: rounded, in range.
                     double value = std::nearbyint(in.Number());
                     // Tested after rounding and before the cast: 32767.4 becomes 32767 and
                     // passes, while 32767.5 becomes 32768 and is refused.
                     if (value < -32768 || value > 32767) {
                       throw GameFileError(path + " line " + std::to_string(line.position) +
                                           ": not a 16-bit number");
                     }
                     settings.*field = static_cast<int16_t>(value);
                   },
               },
               line.field);
  }
  return settings;
}

std::string FormatSysopSettings(const SysopSettings& settings) {
  std::vector<std::string> lines;
  for (const SettingLine& line : SysopSettingLines()) {
    // Texts go out unquoted because they are read back as whole lines; a number such as 0.5
    // becomes ".5".
    lines.push_back(
        std::visit(Overloaded{
                       [&](float SysopSettings::*field) { return ValueNumber(settings.*field); },
                       [&](std::string SysopSettings::*field) { return settings.*field; },
                       [&](int16_t SysopSettings::*field) { return ValueNumber(settings.*field); },
                   },
                   line.field));
  }
  return JoinCrLf(lines);
}

}  // namespace corvanta
