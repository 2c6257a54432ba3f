// TRIBBS.SYS: 18 lines, taken as they stand: unlike the other line formats nothing is trimmed.
#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"
#include "door/text/text.h"

namespace corvanta {

namespace {

constexpr size_t kLines = 18;
constexpr int kNumberLines[] = {1, 4, 7, 11, 12};

}  // namespace

// Read TRIBBS.SYS into the door state, keeping every line for the write-back.
void ReadTribbs(std::string_view bytes, DoorState& state, const ClockTime& now) {
  SetLogonNow(state, now);
  state.TimesOn = 1;
  state.LastCallDate = "01-01-80";
  std::vector<std::string> line = ReadDropLines(bytes, kLines, Trimming::kAsRead);
  auto at = [&](int n) -> const std::string& { return line[n - 1]; };
  state.IsSysop = LineNumber<int32_t>(at(1)) == 1;
  state.UserName = at(2);
  size_t blank = at(2).find(' ');
  if (blank != std::string::npos) state.FirstName = at(2).substr(0, blank);
  state.SecurityLevel = LineNumber<int32_t>(at(4));
  line[4] = Trim(at(5));
  state.AnsiEnabled = Trim(at(6)) == "Y";
  state.MinutesAllowed = LineNumber<int16_t>(at(7));
  state.Node = LineNumber<int16_t>(at(11));
  state.ComPort = LineNumber<int16_t>(at(12));
  if (at(13) == "0") {
    ApplySpeedRuleLocal(state);
  } else {
    state.Speed = at(13);
  }
  state.PortSpeed = at(14) == "0" ? state.Speed : at(14);
  state.ErrorCorrected = Trim(at(16)) == "Y";
  state.SysopName = Trim(at(18));
  blank = state.SysopName.find(' ');
  state.SysopFirstName = state.SysopName.substr(0, blank);
  state.SysopLastName = blank == std::string::npos ? "" : state.SysopName.substr(blank + 1);
  state.LocalDisplay = true;
  state.Drop.lines = std::move(line);
}

// TRIBBS.SYS as the BBS gave it, with the door's fields and the minutes left put back.
std::string WriteTribbs(const DoorState& state, const ClockTime&) {
  DropLineWriter out(state.Drop.lines, kLines, kNumberLines);
  out.Set(2, state.UserName);
  out.SetNumber(4, state.SecurityLevel);
  out.Set(6, YesNo(state.AnsiEnabled));
  out.SetNumber(7, state.MinutesLeft);
  out.SetNumber(11, state.Node);
  out.SetNumber(12, state.ComPort);
  out.Set(13, state.Speed == "LOCAL" ? "0" : state.Speed);
  out.Set(14, state.PortSpeed == "LOCAL" ? "0" : state.PortSpeed);
  out.Set(16, YesNo(state.ErrorCorrected));
  out.Set(18, state.SysopName);
  return out.Text();
}

}  // namespace corvanta
