#include "door/rendering/status_display.h"

#include <algorithm>

#include "door/rendering/ansi_codes.h"
#include "door/text/number_text.h"

namespace corvanta {
namespace {

constexpr int kColumns = 80;
constexpr int16_t kTypePcboardSys = 1, kTypeUsersSys = 2;
constexpr uint8_t kNodeAttribute = 0x4E;            // yellow on red
constexpr uint8_t kBlinkingStatusAttribute = 0xF0;  // black on light grey, blinking
// Minutes online and left end in this column, however many digits they have.
constexpr int kMinutesEndColumn = 73;
constexpr char kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27;

// The node number as a badge of at least two columns.
std::string NodeText(int16_t node) { return std::to_string(node) + (node < 10 ? " " : ""); }

// The minutes, right-aligned to column 73: three columns, four from 1000 up.
void PutMinutes(LocalRow& row, int16_t minutes) {
  std::string digits = std::to_string(minutes);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
  row.Put(kMinutesEndColumn + 1 - static_cast<int>(digits.size()), digits);
}

// 1,234 and 12,345 with their comma; small counts padded the way the row expects them.
std::string TimesOnText(int32_t times) {
  if (times < 10) return " " + std::to_string(times) + " ";
  std::string digits = std::to_string(times);
  if (times < 1000) return digits;
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, 1, ',');
  return digits;
}

// The title's column: centred in 79 columns (a half to the even neighbour), or two blanks
// after the caller's name when a long name reaches that far.
int TitleColumn(int title_length, int name_end) {
  const int spare = 79 - title_length;
  int column = spare / 2;
  if (spare % 2 != 0 && column % 2 != 0) ++column;
  column = std::max(column, 1);
  if (name_end >= column) column = name_end + 3;
  return column;
}

// The console's colour for a PC attribute; the sysop's terminal always shows colour.
std::string LocalColour(uint8_t attribute) {
  return ColourCode(true, attribute & 0x0F, (attribute >> 4) & 0x07, (attribute & 0x80) != 0);
}

// A character the console can show: the PC's arrows are control codes to a terminal, so
// they are drawn in ASCII, and no other control byte (from a drop file's name, say) reaches it.
char ConsoleCharacter(char ch) {
  switch (ch) {
    case kArrowUp: return '^';
    case kArrowDown: return 'v';
    case kArrowRight: return '>';
    case kArrowLeft: return '<';
    default: return (static_cast<unsigned char>(ch) < 32 || ch == 127) ? ' ' : ch;
  }
}

// One row for the console, in runs of one colour.
std::string RowBytes(int row_number, const LocalRow& row) {
  std::string bytes = CursorAddress(row_number, 1);
  for (int column = 0; column < kColumns; ++column) {
    if (column == 0 || row.attr[column] != row.attr[column - 1]) bytes += LocalColour(row.attr[column]);
    bytes += ConsoleCharacter(row.text[column]);
  }
  return bytes;
}

bool RowsShown(const Door& door) {
  return door.console != nullptr && door.state.LocalDisplay && !door.state.StatusLineOff;
}

// Both rows, then the text area back to rows 1 to 23 and the cursor where the door left it.
void DrawRows(Door& door, const LocalRows& rows) {
  const DoorState& s = door.state;
  door.ToLocal(RowBytes(24, rows.top) + RowBytes(25, rows.bottom) + std::string(kResetAttributes) +
               "\x1b[1;23r" + CursorAddress(s.CursorRow, s.CursorColumn));
}

}  // namespace

void LocalRow::Put(int column, std::string_view piece, uint8_t attribute) {
  for (size_t i = 0; i < piece.size(); ++i) {
    const int at = column - 1 + static_cast<int>(i);
    if (at < 0) continue;
    if (at >= kColumns) break;
    text[at] = piece[i];
    attr[at] = attribute;
  }
}

bool IsPcboardType(const DoorState& state) {
  return state.DropType == kTypePcboardSys || state.DropType == kTypeUsersSys;
}

LocalRows StatusDisplayRows(const DoorState& s, const ClockTime& now) {
  LocalRows rows;
  LocalRow& top = rows.top;
  const std::string node = NodeText(s.Node);
  top.Put(1, node, kNodeAttribute);
  const bool error_corrected = !s.LocalOnly && s.ErrorCorrected;
  const std::string caller = "(" + s.Speed + (error_corrected ? "E" : "") + ") " + s.UserName;
  const int caller_column = static_cast<int>(node.size()) + 1;
  top.Put(caller_column, caller);
  const std::string title = s.GameTitle + s.VersionText;
  top.Put(TitleColumn(static_cast<int>(title.size()), caller_column + static_cast<int>(caller.size()) - 1),
          title);
  PutMinutes(top, s.MinutesOnline);
  if (IsPcboardType(s)) top.Put(74, std::string(1, s.SysopNextFlag), kBlinkingStatusAttribute);
  top.Put(75, s.LogonTime);

  LocalRow& bottom = rows.bottom;
  bottom.Put(1, s.AnsiEnabled ? "G" : "A");
  bottom.Put(3, "(" + s.LastCallDate + ")  ");
  bottom.Put(15, "Sec(0)=" + std::to_string(s.SecurityLevel));
  bottom.Put(27, "Times On=" + TimesOnText(s.TimesOn) + "  Up:Dn=" + NumberText(s.Uploads) + ":" +
                     NumberText(s.Downloads));
  bottom.Put(60, "HOME=Help");
  PutMinutes(bottom, s.MinutesLeft);
  bottom.Put(75, HourMinuteText(now));
  return rows;
}

LocalRows HelpDisplayRows(const DoorState& s) {
  LocalRows rows;
  const std::string node = NodeText(s.Node);
  rows.top.Put(1, node, kNodeAttribute);
  // Each legend text follows the arrow of its key: up, down, right, left.
  const auto legend = [](std::string_view up, std::string_view down, std::string_view right,
                         std::string_view left) {
    return kArrowUp + std::string(up) + kArrowDown + std::string(down) + kArrowRight + std::string(right) +
           kArrowLeft + std::string(left);
  };
  const std::string keys = IsPcboardType(s)
                               ? "ALT-N = NEXT   ALT-X = DOS    " +
                                     legend(" = Time+   ", " = Time-   ", " = Level+   ", " = Level-")
                               : " " + legend(" = Add Time     ", " = Subtract Time     ",
                                              " = Add Level     ", " = Subtract Level ");
  rows.top.Put(static_cast<int>(node.size()) + 1, keys);

  std::string toggles = "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat";
  const auto yes_no = [](bool on) { return on ? 'Y' : 'N'; };
  toggles[12 - 1] = yes_no(s.PrinterOn);
  toggles[24 - 1] = yes_no(s.PageBell);
  toggles[47 - 1] = yes_no(s.CallerAlarm);
  rows.bottom.Put(1, toggles);
  return rows;
}

void DrawStatusDisplay(Door& door) {
  if (!RowsShown(door)) return;
  door.state.HelpShowing = false;
  DrawRows(door, StatusDisplayRows(door.state, door.clock.Now()));
}

void DrawHelpDisplay(Door& door) {
  if (!RowsShown(door)) return;
  door.state.HelpShowing = true;
  DrawRows(door, HelpDisplayRows(door.state));
}

void UseWholeLocalScreen(Door& door) {
  if (door.console != nullptr)
    door.console->Write("\x1b[r" + LocalColour(0x07) + std::string(kEraseScreen) + CursorAddress(1, 1));
}

}  // namespace corvanta
