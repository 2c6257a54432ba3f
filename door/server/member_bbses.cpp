#include "door/server/member_bbses.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

constexpr size_t kLongestTag = 8;
constexpr int kMostMinutes = 999;
constexpr std::string_view kFromPrefix = "FROM=";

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
  return line.substr(start, at - start);
}

bool IsPrintable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 0x7F;
  });
}

std::optional<int16_t> Minutes(std::string_view word) {
  if (word.empty() || word.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMostMinutes) return std::nullopt;
  return static_cast<int16_t>(value);
}

// The second field: a secret, "from=" and a network, or "listener". Empty when it is good.
std::string ParseRecognition(std::string_view word, MemberBbs& member) {
  if (word.empty()) return "the secret, from= or listener is missing";
  if (UpperEquals(word, "LISTENER")) {
    member.way = Recognition::kListener;
    return "";
  }
  if (word.size() >= kFromPrefix.size() && UpperEquals(word.substr(0, kFromPrefix.size()), kFromPrefix)) {
    const std::optional<IpNetwork> network = ParseIpNetwork(word.substr(kFromPrefix.size()));
    if (!network) return "from= must give an IPv4 or IPv6 address or network, as 192.0.2.7 or 2001:db8::/48";
    member.way = Recognition::kAddress;
    member.network = *network;
    return "";
  }
  if (!IsPrintable(word)) return "the secret holds a control character";
  member.secret = std::string(word);
  return "";
}

// One member's line, or the reason it is none.
std::variant<MemberBbs, std::string> ParseLine(std::string_view line) {
  size_t at = 0;
  MemberBbs member;
  member.tag = std::string(NextWord(line, at));
  if (!IsMemberTag(member.tag)) return std::string("the tag must be 1 to 8 letters or digits");
  if (std::string problem = ParseRecognition(NextWord(line, at), member); !problem.empty()) return problem;
  std::string_view minutes_word = NextWord(line, at);
  if (UpperEquals(minutes_word, "TELNET")) {
    member.telnet = true;
    minutes_word = NextWord(line, at);
  }
  if (minutes_word.empty()) return std::string("the minutes per visit are missing");
  const std::optional<int16_t> minutes = Minutes(minutes_word);
  if (!minutes) return std::string("the minutes per visit must be a whole number from 1 to 999");
  member.minutes = *minutes;
  member.name = std::string(StripBlanks(line.substr(at)));
  if (!std::all_of(member.name.begin(), member.name.end(),
                   [](char c) { return static_cast<unsigned char>(c) >= ' ' && c != 0x7F; })) {
    return std::string("the name holds a control character");
  }
  if (member.name.empty()) member.name = member.tag;
  return member;
}

// A member without a secret may send its tag glued to the caller's name ("GLDSysboss"); the
// glued tag is read only when no such member's tag begins another's.
const MemberBbs* GluedTagClash(const std::vector<MemberBbs>& members, const MemberBbs& member) {
  if (member.way == Recognition::kSecret) return nullptr;
  const std::string tag = Upper(member.tag);
  for (const MemberBbs& other : members) {
    if (other.way == Recognition::kSecret) continue;
    const std::string other_tag = Upper(other.tag);
    if (other_tag.starts_with(tag) || tag.starts_with(other_tag)) return &other;
  }
  return nullptr;
}

// Why the file at `path` cannot be trusted, or empty. Root may write anything, so a file
// of root's own is fine for a door run as root (the tests); the units run it as another user.
std::string WhyUntrusted(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return "";  // reading it says what is wrong
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return path + " may be written by others than its owner";
  if (info.st_uid == geteuid() && geteuid() != 0) return path + " belongs to the door's own user";
  return "";
}

}  // namespace

std::variant<std::vector<MemberBbs>, std::string> LoadMembers(const EnvLookup& env) {
  const std::string named = env(kMembersPathVariable);
  const std::string path = named.empty() ? std::string(kMembersPath) : named;
  std::optional<std::string> text;
  try {
    text = ReadFile(path);
  } catch (const FileError& e) {
    return std::string(e.what());
  }
  if (!text) {
    // The door's user may write the game directory, so a members.cfg there is no longer read.
    const bool left_behind = named.empty() && FileExists(kMembersFileName);
    return path + " is missing" + (left_behind ? " (the game directory's members.cfg is not read)" : "");
  }
  if (std::string untrusted = WhyUntrusted(path); !untrusted.empty()) return untrusted;
  MembersFile members = ParseMembers(*text, path);
  if (const MembersFileError* error = std::get_if<MembersFileError>(&members)) return error->message;
  return std::get<std::vector<MemberBbs>>(std::move(members));
}

bool IsMemberTag(std::string_view tag) {
  return !tag.empty() && tag.size() <= kLongestTag && std::all_of(tag.begin(), tag.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
}

const MemberBbs* FindMember(const std::vector<MemberBbs>& members, std::string_view tag) {
  const std::string wanted = Upper(tag);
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
    if (line.empty() || line[0] == '#') continue;
    const std::string where = std::string(file_name) + " line " + std::to_string(i + 1) + ": ";
    std::variant<MemberBbs, std::string> parsed = ParseLine(line);
    if (const std::string* problem = std::get_if<std::string>(&parsed))
      return MembersFileError{where + *problem};
    MemberBbs& member = std::get<MemberBbs>(parsed);
    if (FindMember(members, member.tag) != nullptr) {
      return MembersFileError{where + "the tag " + member.tag + " is listed twice"};
    }
    if (const MemberBbs* other = GluedTagClash(members, member)) {
      return MembersFileError{where + "the tags " + other->tag + " and " + member.tag +
                              " of two members without a secret begin alike, so a tag glued to the user name "
                              "cannot tell them apart"};
    }
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace corvanta
