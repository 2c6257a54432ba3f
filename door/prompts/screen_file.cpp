#include "door/prompts/screen_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "door/prompts/input.h"
#include "door/rendering/ansi_codes.h"
#include "door/rendering/output.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

constexpr int kLinesPerPage = 21;
constexpr int kRedrawnRows = 23;
constexpr int kColumns = 80;
constexpr std::string_view kLineEnd = "\r\n";

// Cursor movements and the saved cursor that mark a file drawn by positioning.
constexpr std::array<std::string_view, 5> kPositioningSequences = {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D",
                                                                   "\x1b[S"};

bool IsPositioned(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    const std::string upper = Upper(line);
    return std::any_of(kPositioningSequences.begin(), kPositioningSequences.end(),
                       [&](std::string_view seq) { return upper.find(seq) != std::string::npos; });
  });
}

// ANSI art that moves the cursor only works in one piece, so it is sent unpaged.
void ShowPositioned(Door& door, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  door.ToLocal(text + std::string(kLineEnd));
  door.ToCaller(text + std::string(1, '\0'));
  door.ToScreen(text);
  door.state.CursorRow = static_cast<int16_t>(std::min<size_t>(lines.size(), INT16_MAX));
}

// One line of a plain file, pausing after each 21 lines; false once the caller ended the
// listing at the pause.
bool ShowPlainLine(Door& door, std::string_view line, int& on_page) {
  DoorState& s = door.state;
  door.ToLocal(ColourCode(s.ColourEnabled, 15, 0) + std::string(line) + std::string(kLineEnd));
  // The NUL after each line is part of what callers of this door have always received.
  door.ToCaller(std::string(line) + std::string(1, '\0') + std::string(kLineEnd));
  door.ToScreen(std::string(line) + std::string(kLineEnd));
  if (s.CursorRow < INT16_MAX) ++s.CursorRow;
  s.CursorColumn = 1;
  if (++on_page == kLinesPerPage) {
    MorePrompt(door);
    if (Upper(s.Answer) == "E") return false;
    ClearScreen(door);
    on_page = 0;
  }
  return true;
}

void ShowPlain(Door& door, const std::vector<std::string>& lines) {
  int on_page = 0;
  for (const std::string& line : lines) {
    if (!ShowPlainLine(door, line, on_page)) return;
  }
}

// The screen is cleared, or the cursor put home, before a file is shown.
void StartShowing(Door& door, int16_t clear_first) {
  if (clear_first == 1) {
    ClearScreen(door);
  } else {
    ShowText(door, "", {.fg = 15, .bg = 0, .row = 1, .column = 1});
  }
}

}  // namespace

void ShowFile(Door& door, std::string path, int16_t pause_at_end, int16_t clear_first) {
  path = Trim(path);
  const std::optional<std::string> content = path.empty() ? std::nullopt : ReadFile(path);
  if (!content) {
    NewLines(door, 1);
    ShowText(door, "File not found!", {.fg = 12, .bg = 0, .bell = 1, .newline = 1, .centre = 1});
    Delay(door, 2);
    return;
  }
  StartShowing(door, clear_first);
  const std::vector<std::string> lines = SplitLines(*content);
  if (IsPositioned(lines)) {
    ShowPositioned(door, lines);
  } else {
    ShowPlain(door, lines);
  }
  if (pause_at_end == 1) PressEnterPause(door);
}

void ShowFileByPages(Door& door, std::string path, int16_t pause_at_end, int16_t clear_first) {
  constexpr size_t kChunk = 4096;
  path = Trim(path);
  std::optional<std::string> chunk = path.empty() ? std::nullopt : ReadFileRange(path, 0, kChunk);
  // A short file, a missing one or ANSI art is shown the ordinary way.
  if (!chunk || chunk->size() < kChunk || chunk->find('\x1b') != std::string::npos) {
    ShowFile(door, path, pause_at_end, clear_first);
    return;
  }
  StartShowing(door, clear_first);
  std::string pending;
  uint64_t offset = 0;
  int on_page = 0;
  bool stopped = false;
  for (bool more = true; more && !stopped;) {
    offset += chunk->size();
    const bool at_end = chunk->size() < kChunk;
    pending += *chunk;
    // Lines split as the whole-file reader splits them (CR LF, LF or CR), a CR at the end of
    // a piece waiting for the LF that may follow it.
    size_t start = 0;
    for (;;) {
      size_t end = start;
      while (end < pending.size() && pending[end] != '\r' && pending[end] != '\n') ++end;
      if (end == pending.size() || (pending[end] == '\r' && end + 1 == pending.size() && !at_end)) {
        if (at_end && start < pending.size()) {
          stopped = !ShowPlainLine(door, std::string_view(pending).substr(start), on_page);
        }
        break;
      }
      if (!ShowPlainLine(door, std::string_view(pending).substr(start, end - start), on_page)) {
        stopped = true;
        break;
      }
      start = end + 1;
      if (pending[end] == '\r' && start < pending.size() && pending[start] == '\n') ++start;
    }
    pending.erase(0, std::min(start, pending.size()));
    more = !at_end;
    if (more) {
      chunk = ReadFileRange(path, offset, kChunk);
      more = chunk.has_value();
    }
  }
  if (pause_at_end == 1) PressEnterPause(door);
}

ScreenSnapshot SaveScreen(const Door& door) { return door.screen.Cells(); }

void RedrawScreen(Door& door, const ScreenSnapshot& snapshot) {
  ClearScreen(door);
  struct Colours {
    int16_t fg, bg, blink;
    bool operator==(const Colours&) const = default;
  };
  const auto colours_of = [](const ScreenCell& cell) {
    return Colours{static_cast<int16_t>(cell.attr & 0x0F), static_cast<int16_t>((cell.attr >> 4) & 0x07),
                   static_cast<int16_t>(cell.attr >> 7)};
  };
  const auto show = [&](std::string_view text, const Colours& c, bool newline) {
    ShowText(door, text,
             {.fg = c.fg, .bg = c.bg, .blink = c.blink, .newline = static_cast<int16_t>(newline)});
  };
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
      show(std::string(1, ch), colours, false);
      run.clear();
      current = colours;
    }
    show(run, current, row + 1 < kRedrawnRows);
    run.clear();
  }
}

}  // namespace corvanta
