// Small text helpers: ASCII case and blank trimming, as the door and the game compare texts.
#pragma once

#include <string>
#include <string_view>

namespace corvanta {

std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
// True when `text` upper-cased equals `upper`, without making the copy (long files of names).
bool UpperEquals(std::string_view text, std::string_view upper);
// Leading and trailing blanks removed.
std::string Trim(std::string_view text);

}  // namespace corvanta
