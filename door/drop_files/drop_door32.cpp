// DOOR32.SYS: 11 lines from the newer BBS packages, which hand the door an open connection.
#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"

namespace corvanta {

namespace {

constexpr size_t kLines = 11;
constexpr int16_t kCommLocal = 0;
constexpr int16_t kCommSerial = 1;

}  // namespace

// Read DOOR32.SYS; it is never written back, so only the state is filled.
void ReadDoor32Sys(std::string_view bytes, DoorState& state, const ClockTime& now) {
  std::vector<std::string> line = ReadDropLines(bytes, kLines, Trimming::kTrimmed);
  auto at = [&](int n) -> const std::string& { return line[n - 1]; };
  state.Drop.comm_type = LineNumber<int16_t>(at(1));
  std::optional<int64_t> handle = NumberAtStart(at(2));
  state.Drop.socket_handle =
      state.Drop.comm_type != kCommLocal && handle && *handle >= 0 ? ClampTo<int>(*handle) : -1;
  state.Speed = at(3);
  state.PortSpeed = at(3);
  state.ComPort = state.Drop.comm_type == kCommSerial ? 1 : 0;
  if (state.Drop.comm_type == kCommLocal) ApplySpeedRuleLocal(state);
  state.IsSysop = LineNumber<int32_t>(at(5)) == 1;
  // The real name, not the alias: it is the player's key and must stay the same.
  state.UserName = at(6);
  state.SecurityLevel = LineNumber<int32_t>(at(8));
  state.MinutesAllowed = LineNumber<int16_t>(at(9));
  // 0 ASCII; 1 ANSI, 2 AVATAR, 3 RIP and 4 MaxGfx terminals all understand ANSI.
  bool ansi = LineNumber<int16_t>(at(10)) >= 1;
  state.AnsiEnabled = ansi;
  state.ColourEnabled = ansi;
  int16_t node = LineNumber<int16_t>(at(11));
  state.Node = node < 1 ? 1 : node;
  // The format gives neither the log-on time nor the call count: this call it is.
  SetLogonNow(state, now);
  state.TimesOn = 1;
  state.LastCallDate = ShortDate(now);
  state.LocalDisplay = true;
  state.Drop.lines = std::move(line);
}

}  // namespace corvanta
