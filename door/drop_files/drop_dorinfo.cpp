// DORINFOx.DEF: 13 lines; the node is the digit in the file name.
#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"

namespace corvanta {

namespace {

constexpr size_t kLines = 13;
constexpr int kNumberLines[] = {11, 12};

// The node digit of DORINFO1.DEF to DORINFO9.DEF (the eighth character of the name); 1 otherwise.
int16_t NodeFromName(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() < 8 || name[7] < '1' || name[7] > '9') return 1;
  return static_cast<int16_t>(name[7] - '0');
}

}  // namespace

// Read DORINFOx.DEF into the door state, keeping every line for the write-back.
void ReadDorinfo(std::string_view bytes, DoorState& state, const ClockTime& now) {
  std::vector<std::string> line = ReadDropLines(bytes, kLines, Trimming::kTrimmed);
  auto at = [&](int n) -> const std::string& { return line[n - 1]; };
  state.Node = NodeFromName(state.DropPath);
  // The speed line first: a local caller's says "0 BAUD", and COM0 must still make the
  // speed LOCAL, which is what keeps the port shut.
  size_t blank = at(5).find(' ');
  state.Speed = at(5).substr(0, blank);
  const std::string& port = at(4);
  if (port == "COM0") {
    // The BBS's own keyboard.
    state.ComPort = 1;
    state.IsSysop = true;
    ApplySpeedRuleLocal(state);
  } else if (port.size() == 4 && port.starts_with("COM") && port[3] >= '1' && port[3] <= '4') {
    state.ComPort = static_cast<int16_t>(port[3] - '0');
    state.LocalOnly = false;
  } else {
    state.ComPort = 1;
  }
  state.FirstName = at(7);
  state.UserName = at(7) + " " + at(8);
  state.ColourEnabled = at(10) != "0";
  state.SecurityLevel = LineNumber<int32_t>(at(11));
  state.MinutesAllowed = LineNumber<int16_t>(at(12));
  state.PortSpeed = state.Speed;
  SetLogonNow(state, now);
  state.TimesOn = 1;
  state.LastCallDate = "01-01-80";
  state.LocalDisplay = true;
  state.Drop.lines = std::move(line);
}

// DORINFOx.DEF as the BBS gave it, with the caller's names and the minutes left put back.
std::string WriteDorinfo(const DoorState& state, const ClockTime&) {
  DropLineWriter out(state.Drop.lines, kLines, kNumberLines);
  if (state.LocalOnly) out.Set(4, "COM0");
  out.Set(7, state.FirstName);
  out.SetNumber(11, state.SecurityLevel);
  out.SetNumber(12, state.MinutesLeft);
  bool last_line = state.Drop.lines.size() >= kLines && !state.Drop.lines[kLines - 1].empty();
  return out.Text(last_line ? kLines : kLines - 1);
}

}  // namespace corvanta
