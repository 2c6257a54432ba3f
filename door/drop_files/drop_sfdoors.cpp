// SFDOORS.DAT: 33 lines from Spitfire.
#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"
#include "door/text/text.h"

namespace corvanta {

namespace {

constexpr size_t kLines = 33;
constexpr int kNumberLines[] = {1, 6, 7, 8, 11, 12, 13, 14, 15, 16, 24, 25, 26, 27, 28, 29, 30};
constexpr int kSecondsGainedLine = 16;

}  // namespace

// Read SFDOORS.DAT into the door state, keeping every line for the write-back.
void ReadSfdoors(std::string_view bytes, DoorState& state, const ClockTime& now) {
  state.LastCallDate = ShortDate(now);
  SetLogonNow(state, now);
  state.TimesOn = 1;
  std::vector<std::string> line = ReadDropLines(bytes, kLines, Trimming::kTrimmed);
  auto at = [&](int n) -> const std::string& { return line[n - 1]; };
  state.UserName = at(2);
  state.FirstName = at(4);
  // A speed of 0 is the BBS's own keyboard.
  if (LineNumber<int32_t>(at(5)) == 0) {
    ApplySpeedRuleLocal(state);
  } else {
    state.Speed = at(5);
  }
  state.PortSpeed = state.Speed;
  state.ComPort = LineNumber<int16_t>(at(6));
  state.MinutesAllowed = LineNumber<int16_t>(at(7));
  if (Upper(at(10)) == "TRUE") {
    state.AnsiEnabled = true;
    state.ColourEnabled = true;
  }
  state.SecurityLevel = LineNumber<int32_t>(at(11));
  state.Uploads = LineNumber<int32_t>(at(12));
  state.Downloads = LineNumber<int32_t>(at(13));
  // Log-on in seconds after midnight, shown as hours and minutes without leading zeros; the
  // minute the visit counts from stays the door's start.
  int32_t logon = LineNumber<int32_t>(at(15));
  state.LogonTime = std::to_string(logon / 3600) + ":" + std::to_string(logon % 3600 / 60);
  state.ErrorCorrected = Upper(at(21)) == "TRUE";
  state.Node = LineNumber<int16_t>(at(24));
  state.LocalDisplay = true;
  state.Drop.lines = std::move(line);
}

// SFDOORS.DAT as the BBS gave it, with the door's fields and the minutes left put back.
std::string WriteSfdoors(const DoorState& state, const ClockTime&) {
  const std::vector<std::string>& read = state.Drop.lines;
  DropLineWriter out(read, kLines, kNumberLines);
  out.Set(2, state.UserName);
  out.Set(4, state.FirstName);
  out.Set(5, state.Speed == "LOCAL" ? "0" : state.Speed);
  out.SetNumber(6, state.ComPort);
  out.SetNumber(7, state.MinutesLeft);
  out.SetNumber(11, state.SecurityLevel);
  out.SetNumber(12, state.Uploads);
  out.SetNumber(13, state.Downloads);
  // Spitfire keeps the seconds the caller gained since log-on here; the minutes the game
  // held back are taken off them, in seconds, so the BBS charges them to the caller.
  int64_t gained = read.size() >= kSecondsGainedLine ? LineNumber<int32_t>(read[kSecondsGainedLine - 1]) : 0;
  out.SetNumber(kSecondsGainedLine, ClampTo<int32_t>(gained - int64_t{60} * state.MinutesWithheld));
  out.Set(21, state.ErrorCorrected ? "TRUE" : "FALSE");
  out.SetNumber(24, state.Node);
  bool last_line = read.size() >= kLines && !read[kLines - 1].empty();
  return out.Text(last_line ? kLines : kLines - 1);
}

}  // namespace corvanta
