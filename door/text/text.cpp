/*
 * Byte-wise case and blank helpers that return new values and leave their input unchanged.
 */
#include "door/text/text.h"

#include <cctype>

namespace corvanta {

std::string Upper(std::string_view text) {
  std::string out(text);
  // Bytes above 127 may be negative as plain char, which toupper does not accept.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool UpperEquals(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  // ASCII only, as Upper converts in the program's C locale.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // `upper` is compared as it stands, so a lower-case letter in it never matches.
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i]) return false;
  }
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  // Inner blanks stay: "  a b " has start 2 and last 4, so 3 characters.
  return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

}  // namespace corvanta
