#include "door/rendering/output.h"

#include <algorithm>

#include "door/rendering/ansi_codes.h"
#include "door/rendering/markup.h"
#include "door/rendering/sysop_console.h"
#include "door/system/hangup_signals.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

constexpr int16_t kLastTextRow = 23;
constexpr int16_t kLastColumn = 80;
constexpr std::string_view kCrLf = "\r\n";

// What one piece of output sends to each sink.
struct Composed {
  std::string caller;  // also what the screen model is fed
  std::string local;
};

// Caller bytes of `count` new lines; the tracked row stays on the text area.
std::string NewLineBytes(DoorState& state, int count, std::string& local) {
  std::string caller;
  for (int i = 0; i < count; ++i) {
    caller += kCrLf;
    local += kCrLf;
    if (state.CursorRow + 1 > kLastTextRow) {
      caller += kCrLf;
      state.CursorRow = kLastTextRow;
    } else {
      ++state.CursorRow;
    }
  }
  if (count >= 1) state.CursorColumn = 1;
  return caller;
}

// Apply the text case option to the text itself.
void ConvertCase(std::string& text, int16_t text_case) {
  if (text_case == 1) text = Upper(text);
  if (text_case == -1) text = Lower(text);
}

// Everything ShowText sends, with the tracked cursor moved on and the suppression cleared.
Composed ComposeText(DoorState& state, std::string& text, const TextOptions& o) {
  if (o.row != 0) state.CursorRow = o.row;
  if (o.column != 0) state.CursorColumn = o.column;
  ConvertCase(text, o.text_case);

  const bool blink = o.blink != 0;
  std::string plain;
  std::string coloured;
  if (o.markup != 0) {
    plain = PlainCopy(text, !state.MarkupSuppressed);
    coloured = state.MarkupSuppressed ? ColourCode(state.ColourEnabled, o.fg, o.bg, blink) + text
                                      : ColouredCopy(state.ColourEnabled, text, o.fg, o.bg, blink);
  } else {
    plain = text;
    coloured = ColourCode(state.ColourEnabled, o.fg, o.bg, blink) + text;
  }

  state.CursorRow = std::clamp<int16_t>(state.CursorRow, 1, kLastTextRow);
  state.CursorColumn = std::clamp<int16_t>(state.CursorColumn, 1, kLastColumn);
  const int length = static_cast<int>(plain.size());
  if (o.centre == 1 && length <= kLastColumn) {
    const int spare = kLastColumn - length;
    state.CursorColumn = static_cast<int16_t>(spare < 2 ? 1 : spare / 2);
  }

  Composed out;
  if (state.AnsiEnabled) {
    out.caller = CursorAddress(state.CursorRow, state.CursorColumn, 'f');
    out.caller += state.ColourEnabled ? coloured : plain;
    out.caller += kResetAttributes;
    out.local = out.caller;
  } else {
    out.caller = plain;
    // The sysop's terminal understands ANSI: keep its cursor where the text belongs.
    out.local = CursorAddress(state.CursorRow, state.CursorColumn, 'H') + plain;
  }
  // The bell is for the caller only; the screen model ignores it.
  if (o.bell != 0) out.caller += '\a';

  state.CursorColumn = static_cast<int16_t>(std::min(state.CursorColumn + length, int{kLastColumn}));
  if (o.newline != 0) out.caller += NewLineBytes(state, 1, out.local);
  state.MarkupSuppressed = false;
  return out;
}

// The caller's connection, which every pause watches: a caller who hangs up during one is
// noticed at once, and the visit ends at the next safe point as after a hang-up signal.
int WatchedConnection(Door& door) { return door.state.RemoteCaller ? door.transport.PollFd() : -1; }

// Hand composed output to the three sinks.
void Emit(Door& door, const Composed& out) {
  door.ToCaller(out.caller);
  door.ToLocal(out.local);
  door.ToScreen(out.caller);
}

}  // namespace

void ShowText(Door& door, std::string& text, const TextOptions& options) {
  Emit(door, ComposeText(door.state, text, options));
}

void ShowText(Door& door, std::string_view text, const TextOptions& options) {
  std::string copy(text);
  ShowText(door, copy, options);
}

void NewLines(Door& door, int count) {
  Composed out;
  out.caller = NewLineBytes(door.state, count, out.local);
  Emit(door, out);
}

void ClearScreen(Door& door, int16_t& background) {
  DoorState& state = door.state;
  state.CursorRow = 1;
  state.CursorColumn = 1;
  if (background >= 32) {
    background = 0;
  } else if (background >= 8) {
    background = static_cast<int16_t>(background % 8);
  }
  // ANSI.SYS homes the cursor on the erase, xterm and its kin do not: the home that follows
  // keeps the caller's cursor where the tracked one is.
  const std::string sequence =
      ColourCode(state.ColourEnabled, 15, background) + std::string(kEraseScreen) + CursorAddress(1, 1);
  // A terminal without ANSI still knows the form feed.
  const std::string caller = state.AnsiEnabled ? sequence : "\f";
  door.ToCaller(caller);
  door.ToScreen(caller);
  if (state.LocalDisplay) {
    door.ToLocal(CursorAddress(1, 1) + sequence);
    UpdateTimeAndStatus(door);
  }
}

void ClearScreen(Door& door) {
  int16_t background = 0;
  ClearScreen(door, background);
}

void ClearToEndOfLine(Door& door, int16_t row, int16_t column, int16_t background) {
  if (row < 1 || row > kLastTextRow || column < 1 || column > kLastColumn) return;
  DoorState& state = door.state;
  const std::string sequence =
      ColourCode(state.ColourEnabled, 15, background) + std::string(kEraseToEndOfLine);
  // An empty text at (row, column) puts the caller's cursor there; it is sent again after
  // the erase so the cursor is where the next text expects it.
  const TextOptions at{.fg = 0, .bg = 0, .row = row, .column = column};
  std::string empty;
  Composed out = ComposeText(state, empty, at);
  const Composed after = ComposeText(state, empty, at);
  // A terminal without ANSI cannot erase; it would only show the sequence as text.
  if (state.AnsiEnabled) out.caller += sequence;
  out.caller += after.caller;
  out.local += sequence;
  out.local += after.local;
  Emit(door, out);
}

void Delay(Door& door, int units) {
  door.Flush();
  if (units <= 0) return;
  if (door.clock.WaitWatching({}, WatchedConnection(door), units) == Wake::kHangup) NoteHangup();
}

void DelayOrLocalKey(Door& door, int units) {
  door.Flush();
  if (units <= 0) return;
  if (door.console == nullptr) return Delay(door, units);
  // Take a waiting key, and the scan code that follows a 0, so it is not read again.
  auto take_key = [&door] {
    const int key = door.console->ReadKey();
    if (key == 0) door.console->ReadKey();
    return key != -1;
  };
  // A readable console that yields no whole key (a split escape sequence, a signal)
  // is given this long before looking again, so the wait never spins.
  constexpr double kSettle = 0.05;
  const int32_t start = door.NowSeconds();
  double remaining = units;
  while (!take_key() && remaining > 0) {
    const Wake wake = door.clock.WaitWatching({door.console->PollFd()}, WatchedConnection(door), remaining);
    if (wake == Wake::kHangup) NoteHangup();
    if (wake != Wake::kInput) return;
    if (take_key()) return;
    door.clock.Sleep(kSettle);
    const double gone = SecondsBetween(start, door.NowSeconds());
    remaining = std::min(remaining - kSettle, units - gone);
  }
}

}  // namespace corvanta
