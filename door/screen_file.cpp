/*
 * Sends a screen file to the local console, the caller and the screen model, and repaints saved
 * screens. ShowFile reads and splits the file, then picks one of two paths: art that positions the
 * cursor goes out whole, anything else line by line with a prompt after each full page. Both paths
 * write to the three outputs directly and so set the tracked cursor themselves. RedrawScreen goes
 * through ShowText instead, turning the cells of a snapshot back into coloured text.
 */
#include "door/screen_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "door/file_layer.h"
#include "door/input.h"
#include "door/output.h"
#include "door/text.h"

namespace corvanta {
namespace {

// A full page started on row 1 leaves the cursor on row 22, so the prompt on row 23 covers no
// text.
constexpr int kLinesPerPage = 21;
constexpr int kRedrawnRows = 23;
constexpr int kColumns = 80;
constexpr std::string_view kLineEnd = "\r\n";

// Cursor movements and the saved cursor that mark a file drawn by positioning.
constexpr std::array<std::string_view, 5> kPositioningSequences = {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D",
                                                                   "\x1b[S"};

bool IsPositioned(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    // Upper-casing lets a lower-case ESC[s match the ESC[S entry.
    const std::string upper = Upper(line);
    return std::any_of(kPositioningSequences.begin(), kPositioningSequences.end(),
                       [&](std::string_view seq) { return upper.find(seq) != std::string::npos; });
  });
}

// ANSI art that moves the cursor only works in one piece, so it is sent unpaged.
void ShowPositioned(Door& door, const std::vector<std::string>& lines) {
  // The lines are joined with nothing between them. The outputs differ only in the ending: a line
  // end locally, a NUL for the caller, nothing for the screen model.
  std::string text;
  for (const std::string& line : lines) text += line;
  door.ToLocal(text + std::string(kLineEnd));
  door.ToCaller(text + std::string(1, '\0'));
  door.ToScreen(text);
  door.state.CursorRow = static_cast<int16_t>(std::min<size_t>(lines.size(), INT16_MAX));
}

// A plain file line by line, pausing after each 21 lines.
void ShowPlain(Door& door, const std::vector<std::string>& lines) {
  DoorState& s = door.state;
  int on_page = 0;
  for (const std::string& line : lines) {
    door.ToLocal(ColourCode(s, 15, 0) + line + std::string(kLineEnd));
    // The NUL after each line is part of what callers of this door have always received.
    door.ToCaller(line + std::string(1, '\0') + std::string(kLineEnd));
    door.ToScreen(line + std::string(kLineEnd));
    // The guard stops the 16-bit row from overflowing on a very long file.
    if (s.CursorRow < INT16_MAX) ++s.CursorRow;
    s.CursorColumn = 1;
    if (++on_page == kLinesPerPage) {
      MorePrompt(door);
      // Leaving here ends only the listing; ShowFile still makes its closing pause if asked.
      if (Upper(s.Answer) == "E") return;
      ClearScreen(door);
      on_page = 0;
    }
  }
}

}  // namespace

void ShowFile(Door& door, std::string path, int16_t pause_at_end, int16_t clear_first) {
  path = Trim(path);
  // A blank path takes the same "not found" branch as a file that ReadFile cannot supply.
  const std::optional<std::string> content = path.empty() ? std::nullopt : ReadFile(path);
  if (!content) {
    NewLines(door, 1);
    ShowText(door, "File not found!", {.fg = 12, .bg = 0, .bell = 1, .newline = 1, .centre = 1});
    Delay(door, 2);
    return;
  }
  if (clear_first == 1) {
    ClearScreen(door);
  } else {
    // Empty text is shown just for its position and colours: output starts at the top left over
    // what is already there.
    ShowText(door, "", {.fg = 15, .bg = 0, .row = 1, .column = 1});
  }
  const std::vector<std::string> lines = SplitLines(*content);
  if (IsPositioned(lines)) {
    ShowPositioned(door, lines);
  } else {
    ShowPlain(door, lines);
  }
  if (pause_at_end == 1) PressEnterPause(door);
}

// Returned by value, so later output does not change the snapshot.
ScreenSnapshot SaveScreen(const Door& door) { return door.screen.Cells(); }

void RedrawScreen(Door& door, const ScreenSnapshot& snapshot) {
  ClearScreen(door);
  struct Colours {
    int16_t fg, bg, blink;
    bool operator==(const Colours&) const = default;
  };
  const auto colours_of = [](const ScreenCell& cell) {
    // Attribute 0x9E splits into foreground 14, background 1 and blink 1.
    return Colours{static_cast<int16_t>(cell.attr & 0x0F), static_cast<int16_t>((cell.attr >> 4) & 0x07),
                   static_cast<int16_t>(cell.attr >> 7)};
  };
  const auto show = [&](std::string_view text, const Colours& c, bool newline) {
    ShowText(door, text,
             {.fg = c.fg, .bg = c.bg, .blink = c.blink, .newline = static_cast<int16_t>(newline)});
  };
  // Starting from the first cell's colours means that cell never counts as a change.
  Colours current = colours_of(snapshot[0]);
  std::string run;
  for (int row = 0; row < kRedrawnRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const ScreenCell& cell = snapshot[row * kColumns + column];
      const char ch = cell.ch == 0 ? ' ' : static_cast<char>(cell.ch);
      const Colours colours = colours_of(cell);
      if (colours == current) {
        run += ch;
        continue;
      }
      // A change of colour shows the run so far, then the new cell on its own.
      show(run, current, false);
      // In a row starting AABBB, with a colour change at the first B, this sends AA, then B, and
      // leaves BB to collect in the new colours.
      show(std::string(1, ch), colours, false);
      run.clear();
      current = colours;
    }
    // Called even when the run is empty, since it also ends the row. The last row gets no new
    // line, which would move the cursor below row 23.
    show(run, current, row + 1 < kRedrawnRows);
    run.clear();
  }
}

}  // namespace corvanta
