#include "door/drop_files/drop_lines.h"

#include <algorithm>
#include <cstdio>

#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {

std::vector<std::string> ReadDropLines(std::string_view bytes, size_t count, Trimming trimming) {
  // DOS text ends at Ctrl-Z; some BBS packages still pad drop files with one.
  size_t eof = bytes.find('\x1a');
  if (eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  std::vector<std::string> lines = SplitLines(bytes);
  if (count != kEveryDropLine) lines.resize(count);
  if (trimming == Trimming::kTrimmed) {
    for (std::string& line : lines) line = Trim(line);
  }
  return lines;
}

std::string WrittenNumber(int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::string YesNo(bool on) { return on ? "Y" : "N"; }

int16_t MinuteOfHourMinute(std::string_view text) {
  int64_t hours = NumberAtStart(text).value_or(0);
  size_t colon = text.find(':');
  int64_t minutes = colon == std::string_view::npos ? 0 : NumberAtStart(text.substr(colon + 1)).value_or(0);
  // Both parts clamped first, so that no typed number can overflow the sum.
  return ClampTo<int16_t>(ClampTo<int32_t>(hours) * int64_t{60} + ClampTo<int32_t>(minutes));
}

void SetLogonTime(DoorState& state, std::string_view hour_minute) {
  state.LogonTime = std::string(hour_minute);
  state.LogonMinute = MinuteOfHourMinute(hour_minute);
}

void SetLogonNow(DoorState& state, const ClockTime& now) {
  state.LogonTime = HourMinuteText(now);
  state.LogonMinute = MinuteOfDay(now);
}

std::string ShortDate(const ClockTime& now) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", now.month % 100, now.day % 100, now.year % 100);
  return buf;
}

std::string DashedDate(std::string_view date) {
  std::string out(date);
  for (char& c : out) {
    if (c == '/') c = '-';
  }
  return out;
}

std::string_view WithoutLast(std::string_view text, size_t count) {
  return text.substr(0, text.size() > count ? text.size() - count : 0);
}

int16_t ComPortNumber(std::string_view name) {
  bool plain = name.size() == 4 || (name.size() == 5 && name[4] == ':');
  if (!plain || !name.starts_with("COM") || name[3] < '1' || name[3] > '4') return 0;
  return static_cast<int16_t>(name[3] - '0');
}

void ApplySpeedRuleLocal(DoorState& state) {
  state.Speed = "LOCAL";
  state.LocalOnly = true;
}

DropLineWriter::DropLineWriter(const std::vector<std::string>& lines, size_t count,
                               std::span<const int> number_lines)
    : lines_(lines) {
  lines_.resize(count);
  for (int line : number_lines) {
    if (line >= 1 && static_cast<size_t>(line) <= count) {
      // 64 bits: BBS packages write counters such as 4294967295 that must come back as read.
      lines_[line - 1] = WrittenNumber(LineNumber<int64_t>(lines_[line - 1]));
    }
  }
}

void DropLineWriter::Set(int line, std::string text) {
  if (line >= 1 && static_cast<size_t>(line) <= lines_.size()) lines_[line - 1] = std::move(text);
}

std::string DropLineWriter::Text(size_t count) const {
  std::vector<std::string> out(lines_.begin(), lines_.begin() + std::min(count, lines_.size()));
  return JoinCrLf(out);
}

}  // namespace corvanta
