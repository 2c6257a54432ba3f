// CALLINFO.BBS: 36 lines, with the connect speed as a one-digit code.
#include <array>

#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"
#include "door/text/text.h"

namespace corvanta {

namespace {

constexpr size_t kLines = 36;
constexpr int kNumberLines[] = {4, 5, 8, 9, 13, 14, 15, 16, 22, 23, 25, 26, 35};

struct SpeedCode {
  const char* code;
  const char* speed;
};
constexpr std::array<SpeedCode, 6> kSpeedCodes{{
    {"0", "2400"},
    {"1", "300"},
    {"2", "1200"},
    {"3", "9600"},
    {"4", "19200"},
    {"5", "LOCAL"},
}};

}  // namespace

// Read CALLINFO.BBS into the door state, keeping every line for the write-back.
void ReadCallinfo(std::string_view bytes, DoorState& state, const ClockTime&) {
  std::vector<std::string> line = ReadDropLines(bytes, kLines, Trimming::kTrimmed);
  auto at = [&](int n) -> const std::string& { return line[n - 1]; };
  state.UserName = at(1);
  // An unknown code is kept as the speed text itself and goes back unchanged.
  state.Speed = at(2);
  for (const SpeedCode& code : kSpeedCodes) {
    if (at(2) == code.code) state.Speed = code.speed;
  }
  if (state.Speed == "LOCAL") ApplySpeedRuleLocal(state);
  state.SecurityLevel = LineNumber<int32_t>(at(4));
  state.MinutesAllowed = LineNumber<int16_t>(at(5));
  state.ColourEnabled = at(6) == "COLOR";
  state.IsSysop = LineNumber<int32_t>(at(8)) == 1;
  state.MinutesOnline = LineNumber<int16_t>(at(9));
  SetLogonTime(state, Trim(at(11).substr(0, 5)));
  state.LastCallDate = DashedDate(at(18).substr(0, 8));
  state.TimesOn = LineNumber<int32_t>(at(22));
  state.Uploads = LineNumber<int32_t>(at(25));
  state.Downloads = LineNumber<int32_t>(at(26));
  if (Upper(at(28)) == "LOCAL") ApplySpeedRuleLocal(state);
  state.ComPort = ComPortNumber(at(29));
  if (state.ComPort == 0) ApplySpeedRuleLocal(state);
  if (!at(31).empty()) state.PortSpeed = at(31);
  state.ErrorCorrected = at(33).find("MNP") != std::string::npos;
  int16_t node = LineNumber<int16_t>(at(35));
  state.Node = node < 1 ? 1 : node;
  state.LocalDisplay = true;
  state.Drop.lines = std::move(line);
}

// CALLINFO.BBS as the BBS gave it, with the door's fields and the minutes left put back.
std::string WriteCallinfo(const DoorState& state, const ClockTime&) {
  DropLineWriter out(state.Drop.lines, kLines, kNumberLines);
  out.Set(1, state.UserName);
  std::string code = state.Speed;
  for (const SpeedCode& known : kSpeedCodes) {
    if (state.Speed == known.speed) code = known.code;
  }
  out.Set(2, code);
  out.SetNumber(4, state.SecurityLevel);
  out.SetNumber(5, state.MinutesLeft);
  out.SetNumber(9, state.MinutesOnline);
  out.SetNumber(22, state.TimesOn);
  out.SetNumber(25, state.Uploads);
  out.SetNumber(26, state.Downloads);
  out.Set(31, state.PortSpeed);
  out.SetNumber(35, state.Node);
  return out.Text();
}

}  // namespace corvanta
