/*
 * Turns the text of a members file into a list of members, or into an error naming the first bad
 * line. ParseMembers strips each line and passes it to ParseLine, which takes the fields from left
 * to right through one shared position. The first problem ends the reading, so a caller gets
 * either the whole list or none of it.
 */
#include "door/member_bbses.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "door/file_layer.h"
#include "door/text.h"

namespace corvanta {
namespace {

constexpr size_t kLongestTag = 8;
constexpr int kMostMinutes = 999;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks and tabs off both ends: sysops line the columns up either way.
std::string_view StripBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The next blank-separated word from `at`, which moves past it.
std::string_view NextWord(std::string_view line, size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  const size_t start = at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  // At the end of the line this is an empty word, which ParseLine reports as a missing or invalid
  // field.
  return line.substr(start, at - start);
}

bool IsPrintable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, bytes from 128 up pass; as a signed char they would be negative and
    // fail.
    return byte > ' ' && byte != 0x7F;
  });
}

std::optional<int16_t> Minutes(std::string_view word) {
  // Three digits at most keep value within 999; "007" gives 7, but "0060" is refused for its
  // length.
  if (word.empty() || word.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMostMinutes) return std::nullopt;
  return static_cast<int16_t>(value);
}

// One member's line, or the reason it is none.
std::variant<MemberBbs, std::string> ParseLine(std::string_view line) {
  size_t at = 0;
  MemberBbs member;
  member.tag = std::string(NextWord(line, at));
  if (!IsMemberTag(member.tag)) return std::string("the tag must be 1 to 8 letters or digits");
  member.secret = std::string(NextWord(line, at));
  if (member.secret.empty()) return std::string("the secret is missing");
  if (!IsPrintable(member.secret)) return std::string("the secret holds a control character");
  const std::string_view minutes_word = NextWord(line, at);
  if (minutes_word.empty()) return std::string("the minutes per visit are missing");
  const std::optional<int16_t> minutes = Minutes(minutes_word);
  if (!minutes) return std::string("the minutes per visit must be a whole number from 1 to 999");
  member.minutes = *minutes;
  // The position now stands just after the minutes, so blanks inside the name survive.
  member.name = std::string(StripBlanks(line.substr(at)));
  if (!std::all_of(member.name.begin(), member.name.end(),
                   [](char c) { return static_cast<unsigned char>(c) >= ' ' && c != 0x7F; })) {
    return std::string("the name holds a control character");
  }
  if (member.name.empty()) member.name = member.tag;
  return member;
}

}  // namespace

bool IsMemberTag(std::string_view tag) {
  return !tag.empty() && tag.size() <= kLongestTag && std::all_of(tag.begin(), tag.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
}

const MemberBbs* FindMember(const std::vector<MemberBbs>& members, std::string_view tag) {
  const std::string wanted = Upper(tag);
  // The result points into the caller's vector and is valid only until that vector reallocates or
  // is destroyed.
  for (const MemberBbs& member : members) {
    if (UpperEquals(member.tag, wanted)) return &member;
  }
  return nullptr;
}

MembersFile ParseMembers(std::string_view text, std::string_view file_name) {
  std::vector<MemberBbs> members;
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = StripBlanks(lines[i]);
    // Only a "#" at the front makes a comment; later in the line it belongs to a field.
    if (line.empty() || line[0] == '#') continue;
    // Skipped lines count too, so the number matches the sysop's editor.
    const std::string where = std::string(file_name) + " line " + std::to_string(i + 1) + ": ";
    std::variant<MemberBbs, std::string> parsed = ParseLine(line);
    if (const std::string* problem = std::get_if<std::string>(&parsed))
      return MembersFileError{where + *problem};
    MemberBbs& member = std::get<MemberBbs>(parsed);
    // This must come before push_back, or the member would find itself; "VRX" and "vrx" clash.
    if (FindMember(members, member.tag) != nullptr) {
      return MembersFileError{where + "the tag " + member.tag + " is listed twice"};
    }
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace corvanta
