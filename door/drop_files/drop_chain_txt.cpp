// CHAIN.TXT: 29 lines; read at start-up, never written back.
#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"

namespace corvanta {

namespace {

constexpr size_t kLines = 29;
constexpr int16_t kRemote = 1;

}  // namespace

// Read CHAIN.TXT into the door state.
void ReadChainTxt(std::string_view bytes, DoorState& state, const ClockTime& now) {
  std::vector<std::string> line = ReadDropLines(bytes, kLines, Trimming::kTrimmed);
  auto at = [&](int n) -> const std::string& { return line[n - 1]; };
  state.UserName = at(3);
  state.LastCallDate = at(8);
  state.SecurityLevel = LineNumber<int32_t>(at(11));
  state.IsSysop = LineNumber<int32_t>(at(13)) != 0;
  state.ColourEnabled = at(14).find('1') != std::string::npos;
  state.MinutesAllowed = ClampTo<int16_t>(LineNumber<int32_t>(at(16)) / 60);
  // "KB" is the BBS's word for a caller at its own keyboard.
  if (at(20).find("KB") != std::string::npos) {
    ApplySpeedRuleLocal(state);
  } else {
    state.Speed = at(20);
  }
  // A caller the BBS marks as not remote is local whatever the speed line says.
  if (LineNumber<int16_t>(at(15)) != kRemote) ApplySpeedRuleLocal(state);
  state.PortSpeed = state.Speed;
  state.ComPort = LineNumber<int16_t>(at(21));
  state.MinutesOnline = ClampTo<int16_t>(LineNumber<int32_t>(at(25)) / 60);
  state.Uploads = LineNumber<int32_t>(at(27));
  state.Downloads = LineNumber<int32_t>(at(29));
  state.Node = 1;
  // The format gives no log-on time: the door's start stands in for it.
  SetLogonNow(state, now);
  state.LocalDisplay = true;
  state.Drop.lines = std::move(line);
}

}  // namespace corvanta
