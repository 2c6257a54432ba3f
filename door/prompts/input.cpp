#include "door/prompts/input.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "door/ending/exit_door.h"
#include "door/keys/caller_bytes.h"
#include "door/keys/key_decoder.h"
#include "door/rendering/ansi_codes.h"
#include "door/rendering/output.h"
#include "door/rendering/sysop_console.h"
#include "door/system/hangup_signals.h"
#include "door/text/number_text.h"

namespace corvanta {
namespace {

constexpr int kLastPrintable = 127;
constexpr int16_t kLastColumn = 80;
// Word wrap keeps this many earlier lines of one answer; later lines no longer wrap.
constexpr size_t kMostContinuationLines = 20;
constexpr int32_t kRefreshSeconds = 30;
// The idle seconds, first and last, in which the connection is looked at again.
struct IdleWindow {
  int32_t opens, closes;
};
constexpr IdleWindow kPortResetWindows[] = {{50, 55}, {110, 115}};
constexpr std::string_view kEraseCharacter = "\b \b";

// The local key of this pass: a byte, kExtendedKey + scan code, or -1 for none.
int ReadLocalKey(Door& door) {
  if (door.console == nullptr) return -1;
  const int key = door.console->ReadKey();
  if (key != 0) return key;
  const int scan = door.console->ReadKey();
  return kExtendedKey + (scan < 0 ? 0 : scan);
}

// What one pass read: the key the caller's bytes completed (0 for none), the local key
// (-1 for none) and whether anything came at all (a byte may only begin a key).
struct PassKeys {
  int remote = 0;
  int local = -1;  // a byte, or kExtendedKey + scan code
  bool arrived = false;
  // The local key as typing: its byte, 0 for none or an extended key.
  int LocalTyping() const { return local >= 0 && local < kExtendedKey ? local : 0; }
};

// One call of PromptInput: the line editor with its continuation lines.
class Prompt {
 public:
  Prompt(Door& door, const PromptOptions& options) : door_(door), s_(door.state), o_(options) {}

  void Run();

 private:
  enum class Outcome { kGoOn, kEnd, kEndSilently };
  Outcome Pass();
  int32_t Supervise();
  PassKeys ReadKeys();
  std::optional<Outcome> Edit(const PassKeys& keys);
  bool OfferSysopKey(int key);
  bool TimedOut(int32_t elapsed);
  void Backspace();
  // Take one accepted character; true when the answer is full and the call returns.
  bool Accept(char ch);
  void WrapWord();
  void Wait();
  int32_t SecondsToNextCheck();
  void PlaceLocalCursor();
  size_t TypedLength() const { return s_.Answer.size() + continued_length_; }

  Door& door_;
  DoorState& s_;
  const PromptOptions& o_;
  CallerBytes caller_;
  std::vector<std::string> continuation_;
  size_t continued_length_ = 0;
  int16_t answer_column_ = 1;
  int32_t start_ = 0;
  int32_t refreshed_period_ = -1;
  int16_t placed_row_ = 0, placed_column_ = 0;  // where this call last put the local cursor
};

void Prompt::Run() {
  door_.ToLocal("\x1b[?25h");  // the local cursor shows while the door waits for a key
  s_.Answer.clear();
  s_.PromptTimedOut = false;
  s_.LastActivity = door_.NowSeconds();
  start_ = s_.LastActivity;
  ShowText(door_, o_.prompt,
           {.fg = o_.prompt_fg, .bg = o_.prompt_bg, .row = o_.row, .column = o_.column, .markup = 1});
  answer_column_ = s_.CursorColumn;

  Outcome outcome = Outcome::kGoOn;
  while (outcome == Outcome::kGoOn) outcome = Pass();

  if (outcome == Outcome::kEnd) {
    if (!s_.NoFinalNewline) NewLines(door_, 1);
    std::string whole;
    for (const std::string& line : continuation_) whole += line;
    s_.Answer = whole + s_.Answer;
  }
  s_.NoFinalNewline = false;
}

// One look at both sources: the supervision, the keys, the line editor, the sysop's key and
// the prompt's own limit, then a sleep when nothing came.
Prompt::Outcome Prompt::Pass() {
  const int32_t elapsed = Supervise();
  const PassKeys keys = ReadKeys();
  if (const std::optional<Outcome> edited = Edit(keys)) return *edited;
  if (keys.local >= 0 && OfferSysopKey(keys.local)) return Outcome::kEndSilently;
  if (TimedOut(elapsed)) return Outcome::kEndSilently;
  if (!keys.arrived) Wait();
  return Outcome::kGoOn;
}

// Before looking for a key: what was drawn since the last pass goes out, the time and the
// carrier are checked (either may end the visit) and the status rows kept fresh. Returns the
// seconds this prompt has waited.
int32_t Prompt::Supervise() {
  door_.Flush();
  CheckTime(door_);
  PlaceLocalCursor();
  const int32_t elapsed = SecondsBetween(start_, door_.NowSeconds());
  // Once per 30 seconds of waiting, also when a wake-up came a little late.
  if (elapsed / kRefreshSeconds != refreshed_period_) {
    refreshed_period_ = elapsed / kRefreshSeconds;
    UpdateTimeAndStatus(door_);
  }
  if (HangupSignalled()) CarrierLost(door_);
  return elapsed;
}

// The caller's byte and the sysop's key of this pass, whichever came; a lost carrier ends
// the visit.
PassKeys Prompt::ReadKeys() {
  PassKeys keys;
  if (s_.RemoteCaller) {
    if (door_.transport.NoCarrier()) CarrierLost(door_);
    const int byte = door_.transport.ReadByte();
    if (byte >= 0) {
      keys.arrived = true;
      keys.remote = std::max(caller_.Take(byte), 0);
    }
  }
  keys.local = ReadLocalKey(door_);
  if (keys.local >= 0) keys.arrived = true;
  return keys;
}

// The line editor's part of a pass: Backspace, Enter, or a printable key from either side
// (the sysop's when both typed one). The outcome when it ends the pass.
std::optional<Prompt::Outcome> Prompt::Edit(const PassKeys& keys) {
  const int remote = keys.remote;
  const int local = keys.LocalTyping();
  if (remote == kBackspace || local == kBackspace) {
    Backspace();
    return Outcome::kGoOn;
  }
  if (remote == kEnter || local == kEnter) return Outcome::kEnd;
  if ((remote >= 32 || local >= 32) && remote <= kLastPrintable && local <= kLastPrintable) {
    s_.LastActivity = door_.NowSeconds();
    const char ch = static_cast<char>(local >= 32 ? local : remote);
    if (Accept(ch)) return Outcome::kEnd;
  }
  return std::nullopt;
}

// Every local key the editor did not end the pass with goes to the sysop's keys too; true
// when it ends the prompt (ESC in a chat), the key itself then being the answer.
bool Prompt::OfferSysopKey(int key) {
  s_.LastActivity = door_.NowSeconds();
  placed_row_ = 0;  // the sysop's screens may have moved the local cursor
  const int32_t before_key = door_.NowSeconds();
  const bool ends = door_.on_sysop_key != nullptr && door_.on_sysop_key(door_, key);
  // The minutes of a chat or a shell are not this prompt's waiting time.
  start_ = (start_ + SecondsBetween(before_key, door_.NowSeconds())) % (24 * 3600);
  // A sysop key that ends the prompt is its answer, without a new line.
  if (ends) s_.Answer.assign(1, static_cast<char>(key));
  return ends;
}

// The prompt's own limit, counted from before this pass's keys: past it the answer is "-1".
bool Prompt::TimedOut(int32_t elapsed) {
  if (o_.timeout == 0 || elapsed <= std::abs(int64_t{o_.timeout})) return false;
  s_.Answer = "-1";
  s_.PromptTimedOut = true;
  return true;
}

void Prompt::Backspace() {
  if (!s_.Answer.empty()) {
    s_.Answer.pop_back();
    door_.ToCaller(kEraseCharacter);
    door_.ToLocal(kEraseCharacter);
    door_.ToScreen(kEraseCharacter);
    if (s_.CursorColumn <= 1) {
      s_.CursorRow = static_cast<int16_t>(std::max(s_.CursorRow - 1, 1));
      s_.CursorColumn = kLastColumn;
    } else {
      --s_.CursorColumn;
    }
    return;
  }
  if (continuation_.empty()) return;
  // Back to the end of the line that word wrap left; nothing is deleted yet.
  s_.Answer = continuation_.back();
  continuation_.pop_back();
  continued_length_ -= s_.Answer.size();
  s_.CursorRow = static_cast<int16_t>(std::max(s_.CursorRow - 1, 1));
  const size_t begins_at = continuation_.empty() ? answer_column_ : 1;
  s_.CursorColumn = static_cast<int16_t>(s_.Answer.size() + begins_at);
  ShowText(door_, "",
           {.fg = o_.answer_fg, .bg = o_.answer_bg, .row = s_.CursorRow, .column = s_.CursorColumn});
}

bool Prompt::Accept(char ch) {
  const bool limited = o_.max_length > 0;
  if (limited && TypedLength() >= static_cast<size_t>(o_.max_length) && o_.return_when_full != 1) {
    ShowText(door_, "", {.fg = o_.answer_fg, .bg = o_.answer_bg, .bell = 1});
    return false;
  }
  if (o_.echo == 1) {
    s_.MarkupSuppressed = true;  // a typed "^" is shown, not taken as markup
    ShowText(door_, std::string(1, ch), {.fg = o_.answer_fg, .bg = o_.answer_bg});
  }
  s_.Answer += ch;
  WrapWord();
  return limited && TypedLength() >= static_cast<size_t>(o_.max_length) && o_.return_when_full == 1;
}

// At the right margin the last word moves to the next line; its space stays on this one.
void Prompt::WrapWord() {
  if (s_.CursorColumn < kLastColumn || continuation_.size() >= kMostContinuationLines) return;
  const size_t space = s_.Answer.rfind(' ');
  if (space == std::string::npos) return;
  std::string moved = s_.Answer.substr(space + 1);
  const int16_t moved_from = static_cast<int16_t>(std::max<int>(s_.CursorColumn - moved.size(), 1));
  ShowText(door_, std::string(moved.size(), ' '),
           {.fg = o_.answer_fg, .bg = o_.answer_bg, .column = moved_from, .newline = 1});
  s_.MarkupSuppressed = true;
  ShowText(door_, moved, {.fg = o_.answer_fg, .bg = o_.answer_bg});
  continuation_.push_back(s_.Answer.substr(0, space + 1));
  continued_length_ += space + 1;
  s_.Answer = std::move(moved);
}

// The sysop's cursor waits where the caller's does; it is only sent when it moved.
void Prompt::PlaceLocalCursor() {
  if (s_.CursorRow == placed_row_ && s_.CursorColumn == placed_column_) return;
  placed_row_ = s_.CursorRow;
  placed_column_ = s_.CursorColumn;
  door_.ToLocal(CursorAddress(placed_row_, placed_column_));
}

// Sleep until the caller or the sysop types, a hang-up arrives, or the next time check is due.
void Prompt::Wait() {
  // A connection that just ended is dealt with at once by the next pass.
  if (HangupSignalled() || (s_.RemoteCaller && door_.transport.NoCarrier())) return;
  std::vector<int> fds;
  if (s_.RemoteCaller) fds.push_back(door_.transport.PollFd());
  if (door_.console != nullptr) fds.push_back(door_.console->PollFd());
  door_.clock.WaitReadable(fds, SecondsToNextCheck());
}

// Whole seconds until a pass has something to do without a key: the 30-second refresh, the
// prompt's own limit, the keyboard limit, the next minute (the visit's time is counted in
// minutes, so an expired visit ends on the minute) and the next port reset window. The clock reads
// whole seconds, so each wake-up lands in the second that is due, never before it.
int32_t Prompt::SecondsToNextCheck() {
  const ClockTime now = door_.clock.Now();
  const int32_t elapsed = SecondsBetween(start_, SecondsSinceMidnight(now));
  const int32_t idle = SecondsBetween(s_.LastActivity, SecondsSinceMidnight(now));
  int32_t wait = 60 - now.second;
  wait = std::min(wait, (elapsed / kRefreshSeconds + 1) * kRefreshSeconds - elapsed);
  if (o_.timeout != 0) {
    const int64_t limit = std::abs(int64_t{o_.timeout});
    wait = static_cast<int32_t>(std::min<int64_t>(wait, limit + 1 - elapsed));
  }
  wait = std::min(wait, int32_t{s_.InactivityLimit} + 1 - idle);
  // The port reset only looks at the connection, so one pass as each window opens will do.
  for (const IdleWindow& window : kPortResetWindows) {
    if (s_.RemoteCaller && window.opens > idle) {
      wait = std::min(wait, window.opens - idle);
      break;
    }
  }
  return std::max(wait, int32_t{1});
}

// "Keyboard timeout after 4.0 minutes . . ." for a limit of 240 seconds.
std::string KeyboardTimeoutText(int16_t limit) {
  return "Keyboard timeout after" + NumberText(limit / 60) + "." + std::to_string(limit % 60 * 100 / 60) +
         " minutes . . .";
}

bool InPortResetWindow(int32_t idle) {
  for (const IdleWindow& window : kPortResetWindows) {
    if (idle >= window.opens && idle <= window.closes) return true;
  }
  return false;
}

// A silent connection is looked at again, and nothing more: closing and reopening it would
// give a pseudo-terminal caller a cooked terminal for a while, with the kernel echoing his
// keys and Ctrl-C killing the door.
void ResetPort(Door& door) {
  if (door.state.RemoteCaller && door.transport.NoCarrier()) CarrierLost(door);
}

}  // namespace

void PromptInput(Door& door, const PromptOptions& options) {
  Prompt prompt(door, options);
  prompt.Run();
}

void CheckTime(Door& door) {
  DoorState& s = door.state;
  // Minutes left follow the clock even when no status display asks for the accounting.
  AccountTime(door);
  const int32_t now = door.NowSeconds();
  if (s.LastActivity < 1) s.LastActivity = now;
  const int32_t idle = SecondsBetween(s.LastActivity, now);
  if (s.InactivityLimit < 60) s.InactivityLimit = 300;
  if (idle > s.InactivityLimit) {
    NewLines(door, 2);
    ShowText(door, KeyboardTimeoutText(s.InactivityLimit),
             {.fg = 12, .bg = 0, .bell = 1, .newline = 1, .centre = 1});
    Delay(door, 3);
    ExitDoor(door, "Y", VisitEnd::TimedOut);
  }
  if (s.MinutesLeft < 2) {
    NewLines(door, 1);
    ShowText(door, "Sorry, but your time has expired!",
             {.fg = 12, .bg = 0, .bell = 1, .newline = 1, .centre = 1});
    ExitDoor(door, "Y", VisitEnd::TimeExpired);
  }
  if (InPortResetWindow(idle)) ResetPort(door);
}

void CarrierLost(Door& door) {
  DoorState& s = door.state;
  if (s.LocalDisplay) {
    ClearScreen(door);
    door.ToLocal(CursorAddress(10, 20) + ColourCode(s.ColourEnabled, 12, 0) + "Carrier lost ..." +
                 ColourCode(s.ColourEnabled, 11, 0) + " Loading " + s.BbsName +
                 std::string(kResetAttributes));
  }
  ExitDoor(door, "N", VisitEnd::HungUp);
}

}  // namespace corvanta
