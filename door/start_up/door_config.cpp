#include "door/start_up/door_config.h"

#include <algorithm>
#include <array>
#include <vector>

#include "door/system/file_layer.h"
#include "door/text/leading_number.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// Placeholder and the variable that fills it, in the order they are replaced.
struct Placeholder {
  std::string_view text;
  std::string_view variable;
};
constexpr std::array<Placeholder, 4> kPlaceholders = {{
    {"%PCBDRIVE%", "PCBDRIVE"},
    {"%PCBDIR%", "PCBDIR"},
    {"%PCBNODE%", "PCBNODE"},
    {"%WCNODEID%", "WCNODEID"},
}};

// The line is matched upper-cased, as the BBS's own tools compare it, but the rest of it
// keeps its case: Linux directories are case-sensitive.
std::string FillPlaceholders(std::string path, const EnvLookup& env) {
  for (const Placeholder& p : kPlaceholders) {
    const size_t at = Upper(path).find(p.text);
    if (at != std::string::npos) path.replace(at, p.text.size(), env(p.variable));
  }
  return path;
}

// A port or node line: missing or below 1 means 1.
int16_t AtLeastOne(const std::vector<std::string>& lines, size_t index) {
  if (index >= lines.size()) return 1;
  const int32_t value = LeadingNumber(Trim(lines[index]));
  return static_cast<int16_t>(std::clamp<int32_t>(value, 1, INT16_MAX));
}

}  // namespace

DoorConfig ParseDoorConfig(std::string_view text, const EnvLookup& env) {
  const std::vector<std::string> lines = SplitLines(text);
  auto line = [&lines](size_t index) { return index < lines.size() ? Trim(lines[index]) : std::string(); };
  DoorConfig config;
  config.DropPathAsWritten = FillPlaceholders(line(0), env);
  config.DropPath = Upper(config.DropPathAsWritten);
  config.BbsName = line(1);
  config.SysopFirstName = line(2);
  config.SysopLastName = line(3);
  config.GtUserComPort = AtLeastOne(lines, 4);
  config.GtUserNode = AtLeastOne(lines, 5);
  return config;
}

}  // namespace corvanta
