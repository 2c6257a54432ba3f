// The plain and the ANSI bulletin of the top ten, as a BBS shows them to its callers.
#include <algorithm>
#include <string>

#include "door/text/number_text.h"
#include "services/top_ten_list.h"

namespace corvanta {
namespace {

constexpr int kScreenWidth = 80;
constexpr size_t kRuleWidth = 79;
constexpr size_t kScoreWidth = 10;
// The plain bulletin's score field starts in column 57.
constexpr size_t kPlainScoreColumn = 57;
// Columns the ANSI bulletin moves over before the entry text and between it and the score.
constexpr int kAnsiIndent = 11;
constexpr int kAnsiGap = 49;
constexpr const char* kCrLf = "\r\n";
constexpr char kDoubleLine = '\xCD';  // CP437 205

constexpr const char* kWhite = "\x1b[1;37;40m";
constexpr const char* kGreen = "\x1b[1;32;40m";
constexpr const char* kYellow = "\x1b[1;33;40m";
constexpr const char* kRed = "\x1b[1;31;40m";
constexpr const char* kCyan = "\x1b[1;36;40m";

struct Headings {
  std::string heading;
  int heading_indent;
  std::string date_line;
  int date_indent;
};

// Centred on an 80-column screen, never indented by less than nothing.
int CentreIndent(const std::string& text) {
  return std::max(0, (kScreenWidth - static_cast<int>(text.size())) / 2);
}

// The heading and the date line with their indents.
Headings MakeHeadings(const std::string& title, const ClockTime& now) {
  Headings h;
  h.heading = title + " Top Ten Scores";
  h.heading_indent = CentreIndent(h.heading);
  h.date_line = "Last updated on " + DateText(now) + " at " + HourMinuteText(now);
  h.date_indent = CentreIndent(h.date_line);
  return h;
}

// " 1. Velvet Rose": the rank in print form, so that rank 10 starts one column earlier.
std::string EntryText(size_t rank, const TopTenEntry& entry) {
  return NumberText(static_cast<double>(rank)) + ". " + entry.name;
}

// The score right-aligned in ten columns.
std::string ScoreField(int32_t score) {
  std::string digits = std::to_string(score);
  return digits.size() >= kScoreWidth ? digits : std::string(kScoreWidth - digits.size(), ' ') + digits;
}

// Move the cursor right by `columns`.
std::string CursorForward(int columns) { return "\x1b[" + std::to_string(columns) + "C"; }

}  // namespace

std::string FormatPlainBulletin(const TopTenList& list, const std::string& title, const ClockTime& now) {
  const Headings h = MakeHeadings(title, now);
  const std::string rule(kRuleWidth, '=');
  std::string out;
  out += std::string(h.heading_indent, ' ') + h.heading + kCrLf;
  out += std::string(h.date_indent, ' ') + h.date_line + kCrLf;
  out += rule + kCrLf;
  for (size_t rank = 1; rank <= list.ranks.size(); ++rank) {
    std::string line = std::string(rank < 10 ? 10 : 9, ' ') + EntryText(rank, list.ranks[rank - 1]);
    // A name too long for its column still keeps a blank before the score.
    line.resize(line.size() <= kPlainScoreColumn - 1 ? kPlainScoreColumn - 1 : line.size() + 1, ' ');
    out += line + ScoreField(list.ranks[rank - 1].score) + kCrLf;
  }
  out += rule + kCrLf;
  return out;
}

std::string FormatAnsiBulletin(const TopTenList& list, const std::string& title, const ClockTime& now) {
  const Headings h = MakeHeadings(title, now);
  const std::string rule(kRuleWidth, kDoubleLine);
  std::string out;
  out += kWhite + CursorForward(h.heading_indent) + h.heading + kCrLf;
  out += kGreen + CursorForward(h.date_indent) + h.date_line + kCrLf;
  out += kYellow + rule + kCrLf;
  for (size_t rank = 1; rank <= list.ranks.size(); ++rank) {
    const char* colour = rank == 1 ? kRed : kCyan;
    const std::string text = EntryText(rank, list.ranks[rank - 1]);
    // Rank 10 is one character longer in front, so it starts one column earlier.
    const int shift = rank < 10 ? 0 : 1;
    const int gap = std::max(1, kAnsiGap + shift - static_cast<int>(text.size()));
    out += colour + CursorForward(kAnsiIndent - shift) + text + colour + CursorForward(gap) +
           ScoreField(list.ranks[rank - 1].score) + kCrLf;
  }
  out += kYellow + rule + kCrLf;
  return out;
}

}  // namespace corvanta
