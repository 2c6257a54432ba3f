// USERINFO.DAT: 19 lines, read after the DOOR.SYS beside it (whose values stay unless
// these lines set them); only USERINFO.DAT goes back.
#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"
#include "door/text/text.h"

namespace corvanta {

namespace {

constexpr size_t kLines = 19;
constexpr int kNumberLines[] = {8, 10, 11, 13, 17, 18};

}  // namespace

// Read USERINFO.DAT over what DOOR.SYS gave, keeping every line for the write-back.
void ReadUserinfo(std::string_view bytes, DoorState& state, const ClockTime&) {
  std::vector<std::string> line = ReadDropLines(bytes, kLines, Trimming::kTrimmed);
  auto at = [&](int n) -> const std::string& { return line[n - 1]; };
  state.UserName = at(1);
  state.Speed = at(2);
  state.ErrorCorrected = at(5) == "Y";
  SetLogonTime(state, Trim(at(6).substr(0, 5)));
  state.MinutesAllowed = LineNumber<int16_t>(at(8));
  state.LocalDisplay = true;
  state.Drop.lines = std::move(line);
}

// USERINFO.DAT as the BBS gave it, with the door's fields and the minutes left put back.
std::string WriteUserinfo(const DoorState& state, const ClockTime&) {
  DropLineWriter out(state.Drop.lines, kLines, kNumberLines);
  out.Set(1, state.UserName);
  out.Set(2, state.Speed);
  out.Set(5, YesNo(state.ErrorCorrected));
  out.SetNumber(8, state.MinutesLeft);
  return out.Text();
}

}  // namespace corvanta
