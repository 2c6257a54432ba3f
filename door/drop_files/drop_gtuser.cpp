// GTUSER.BBS: one line of blank-separated fields from GT Power; never written back.
#include <algorithm>
#include <array>

#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"
#include "door/text/text.h"

namespace corvanta {

namespace {

constexpr size_t npos = std::string::npos;

// Security level from the line's first character: digits 62 down to 53, capitals 52 down
// to 27, small letters 26 down to 1, anything else 63.
int32_t SecurityFromCharacter(char c) {
  if (c >= '0' && c <= '9') return 62 - (c - '0');
  if (c >= 'A' && c <= 'Z') return 52 - (c - 'A');
  if (c >= 'a' && c <= 'z') return 26 - (c - 'a');
  return 63;
}

// The text strictly between two blank positions; a missing blank stands for the line's end.
std::string Between(const std::string& line, size_t from, size_t to) {
  if (from == npos) return "";
  if (to == npos) to = line.size();
  if (to <= from + 1) return "";
  return line.substr(from + 1, to - from - 1);
}

}  // namespace

// Read the GTUSER.BBS line into the door state (the port and node come from corvant.cfg).
void ReadGtuser(std::string_view bytes, DoorState& state, const ClockTime& now) {
  std::string line = ReadDropLines(bytes, 1, Trimming::kTrimmed)[0];
  // b[1] to b[9]: blank positions. The search for b[7] starts two past b[6], stepping over
  // the first character of the date.
  std::array<size_t, 10> b;
  b.fill(npos);
  size_t from = 0;
  for (int i = 1; i <= 9; ++i) {
    b[i] = line.find(' ', from);
    if (b[i] == npos) break;
    from = b[i] + (i == 6 ? 2 : 1);
  }
  state.SecurityLevel = SecurityFromCharacter(line.empty() ? ' ' : line[0]);
  state.FirstName = Trim(Between(line, b[1], b[2]));
  std::string last = Trim(Between(line, b[2], b[3]));
  if (last == ";") last.clear();
  state.UserName = state.FirstName + " " + last;
  state.IsSysop = line.find(" SY ") != npos;
  std::string speed = Trim(Between(line, b[4], b[5]));
  size_t comma = speed.find(',');
  if (comma != npos) {
    state.PortSpeed = speed.substr(0, comma);
    state.Speed = speed.substr(comma + 1);
  } else {
    state.Speed = speed;
  }
  if (speed.find("LOCAL") != npos) ApplySpeedRuleLocal(state);
  if (Between(line, b[5], b[6]) == "ANSI") state.ColourEnabled = true;
  state.LastCallDate = Between(line, b[6], b[7]);
  SetLogonTime(state, line.substr(line.size() > 5 ? line.size() - 5 : 0));
  // The shorter of the time limit and the time left, less the minutes already online
  // (a log-on before midnight still counts forward).
  int32_t limit = LineNumber<int16_t>(Between(line, b[7], b[8]));
  int32_t left = LineNumber<int16_t>(Between(line, b[8], b[9]));
  int32_t online = MinuteOfDay(now) - state.LogonMinute;
  if (online < 0) online += 24 * 60;
  state.MinutesAllowed = ClampTo<int16_t>(std::min(limit, left) - online);
  state.LocalDisplay = true;
  state.Drop.lines = {line};
}

}  // namespace corvanta
