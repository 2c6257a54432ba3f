// Shared pieces of the line-oriented drop files: reading a fixed number of lines, the
// numbers at the start of lines, the written number form and the speed rule LOCAL.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "door/state/door_state.h"
#include "door/system/clock.h"
#include "door/text/leading_number.h"

namespace corvanta {

enum class Trimming { kTrimmed, kAsRead };

// The `count` for every line the file has.
inline constexpr size_t kEveryDropLine = std::numeric_limits<size_t>::max();

// The first `count` lines of a drop file, lines missing at the end empty. Lines may end in
// CR LF, LF or CR; a DOS end-of-file mark (Ctrl-Z) ends the text.
std::vector<std::string> ReadDropLines(std::string_view bytes, size_t count, Trimming trimming);

// A value clamped into the range of T.
template <class T>
T ClampTo(int64_t value) {
  if (value < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  if (value > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// The number at the start of a line clamped into T; no number gives 0.
template <class T>
T LineNumber(std::string_view text) {
  return ClampTo<T>(NumberAtStart(text).value_or(0));
}

// A number as the drop files write it: a blank before zero and above, a minus sign below.
std::string WrittenNumber(int64_t value);
// "Y" or "N".
std::string YesNo(bool on);
// Minutes after midnight of an "HH:MM" (or "H:M") text.
int16_t MinuteOfHourMinute(std::string_view text);
// LogonTime from a text and LogonMinute from it.
void SetLogonTime(DoorState& state, std::string_view hour_minute);
// LogonTime and LogonMinute from the clock.
void SetLogonNow(DoorState& state, const ClockTime& now);
// Today as MM-DD-YY.
std::string ShortDate(const ClockTime& now);
// A date with its "/" separators changed to "-" (MM/DD/YY becomes MM-DD-YY).
std::string DashedDate(std::string_view date);
// The text without its last `count` characters (empty when it is not longer).
std::string_view WithoutLast(std::string_view text, size_t count);
// Port 1 to 4 for "COM1" to "COM4", with or without a colon after it; 0 for anything else.
int16_t ComPortNumber(std::string_view name);
// The caller is at the BBS's own keyboard: Speed "LOCAL" and nothing goes to the port.
void ApplySpeedRuleLocal(DoorState& state);

// Builds a line file for the write-back from the lines as read: carried lines go back as
// they came, carried numbers in the written number form, and the door's own lines are set.
class DropLineWriter {
 public:
  // `number_lines` lists the 1-based lines that hold carried numbers.
  DropLineWriter(const std::vector<std::string>& lines, size_t count, std::span<const int> number_lines);
  // Replace 1-based line `line`.
  void Set(int line, std::string text);
  void SetNumber(int line, int64_t value) { Set(line, WrittenNumber(value)); }
  // The first `count` lines, each ended by CR LF.
  std::string Text(size_t count) const;
  std::string Text() const { return Text(lines_.size()); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace corvanta
