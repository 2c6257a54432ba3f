// DOOR.SYS: 52 lines, the format most BBS packages write.
#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"

namespace corvanta {

namespace {

constexpr size_t kLines = 52;
// Lines that carry numbers; they go back in the written number form.
constexpr int kNumberLines[] = {3, 4, 15, 16, 19, 21, 26, 28, 29, 30, 31, 41, 42, 46, 47, 48, 49, 51, 52};

}  // namespace

// Read DOOR.SYS into the door state, keeping every line for the write-back.
void ReadDoorSys(std::string_view bytes, DoorState& state, const ClockTime& now) {
  std::vector<std::string> line = ReadDropLines(bytes, kLines, Trimming::kTrimmed);
  auto at = [&](int n) -> const std::string& { return line[n - 1]; };
  state.Speed = at(2);
  // "COM1:" to "COM4:"; some packages leave the colon off, which counts the same.
  state.ComPort = ComPortNumber(at(1));
  if (state.ComPort == 0) ApplySpeedRuleLocal(state);
  state.Node = LineNumber<int16_t>(at(4));
  state.PortSpeed = at(5);
  state.LocalDisplay = at(6) == "Y";
  state.PrinterOn = at(7) == "Y";
  state.PageBell = at(8) == "Y";
  state.CallerAlarm = at(9) == "Y";
  state.UserName = at(10);
  state.SecurityLevel = LineNumber<int32_t>(at(15));
  state.TimesOn = LineNumber<int32_t>(at(16));
  state.LastCallDate = DashedDate(at(17));
  state.MinutesAllowed = LineNumber<int16_t>(at(19));
  state.ColourEnabled = at(20) == "GR";
  state.IsSysop = LineNumber<int32_t>(at(26)) == 1;
  state.Uploads = LineNumber<int32_t>(at(28));
  state.Downloads = LineNumber<int32_t>(at(29));
  state.ErrorCorrected = at(38) == "Y";
  if (at(44).empty()) {
    SetLogonNow(state, now);
  } else {
    SetLogonTime(state, at(44));
  }
  state.Drop.lines = std::move(line);
}

// DOOR.SYS as the BBS gave it, with the door's fields and the minutes left put back.
std::string WriteDoorSys(const DoorState& state, const ClockTime&) {
  const std::vector<std::string>& read = state.Drop.lines;
  DropLineWriter out(read, kLines, kNumberLines);
  out.SetNumber(4, state.Node);
  out.Set(5, state.PortSpeed);
  out.Set(6, YesNo(state.LocalDisplay));
  out.Set(7, YesNo(state.PrinterOn));
  out.Set(8, YesNo(state.PageBell));
  out.Set(9, YesNo(state.CallerAlarm));
  out.Set(10, state.UserName);
  out.SetNumber(15, state.SecurityLevel);
  out.SetNumber(16, state.TimesOn);
  out.Set(17, state.LastCallDate);
  out.SetNumber(19, state.MinutesLeft);
  out.SetNumber(28, state.Uploads);
  out.SetNumber(29, state.Downloads);
  out.Set(38, YesNo(state.ErrorCorrected));
  out.Set(44, state.LogonTime);
  // Shorter DOOR.SYS variants end after line 32 or 33; they go back as short as they came.
  auto empty = [&](size_t n) { return read.size() < n || read[n - 1].empty(); };
  return out.Text(empty(33) ? 32 : empty(34) ? 33 : kLines);
}

}  // namespace corvanta
