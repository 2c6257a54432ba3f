#include "door/rendering/local_screen.h"

#include <cstdio>
#include <string>

#include "door/rendering/ansi_codes.h"
#include "door/rendering/big_glyphs.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// The sysop's terminal always shows colour, whatever the caller's terminal can do. Each
// piece starts from plain attributes, as video memory held each cell's own: a bright colour
// alone would not switch off the blinking of the piece before it.
std::string LocalColour(int16_t fg, int16_t bg, bool blink) {
  return std::string(kResetAttributes) + ColourCode(true, fg, bg, blink);
}

}  // namespace

void LogLine(const Door& door, std::string_view text) {
  if (text.empty()) return;
  const std::string name = Lower(door.state.ShortName);
  std::fprintf(stderr, "%s%s%.*s\n", name.c_str(), name.empty() ? "" : ": ", static_cast<int>(text.size()),
               text.data());
  std::fflush(stderr);
}

void LocalClear(Door& door) {
  if (door.console != nullptr)
    door.console->Write(LocalColour(15, 0, false) + std::string(kEraseScreen) + CursorAddress(1, 1));
}

void LocalBeep(Door& door) {
  if (door.console != nullptr) door.console->Write("\a");
}

void LocalLine(Door& door, std::initializer_list<LocalPiece> pieces, LocalPlace place) {
  std::string plain;
  for (const LocalPiece& piece : pieces) plain += piece.text;
  if (door.console == nullptr) {
    LogLine(door, plain);
    return;
  }
  std::string bytes;
  if (place.row != 0 || place.column != 0) {
    bytes += CursorAddress(place.row == 0 ? 1 : place.row, place.column == 0 ? 1 : place.column);
  }
  for (const LocalPiece& piece : pieces) {
    bytes += LocalColour(piece.fg, 0, piece.blink);
    bytes += piece.text;
  }
  bytes += "\x1b[0m";
  if (place.line_end) bytes += "\r\n";
  door.console->Write(bytes);
}

void LocalBigError(Door& door) {
  if (door.console == nullptr) {
    LogLine(door, "ERROR!");
    return;
  }
  door.console->Write(BigErrorBytes(LocalColour(15, 4, true)));
}

void WarnOfSmallConsole(Door& door) {
  constexpr int kRows = 25, kColumns = 80;
  int rows = 0, columns = 0;
  if (door.console == nullptr || !door.console->Size(rows, columns)) return;
  if (rows >= kRows && columns >= kColumns) return;
  const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
  door.console->Write(
      "\x1b"
      "7\x1b[1;1H" +
      LocalColour(14, 4, false) + "Terminal " + size +
      ": the game needs 80x25, part of each screen will be lost.\x1b[K\x1b[0m\x1b"
      "8");
}

}  // namespace corvanta
