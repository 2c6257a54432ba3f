// The PC character set (code page 437) against Unicode, for UTF-8 callers and terminals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvanta {

// The Unicode code point a CP437 byte shows; bytes below 128 are themselves (controls stay controls).
char32_t Cp437CodePoint(uint8_t byte);
// CP437 text as UTF-8; ASCII, and so every ANSI sequence, passes unchanged.
std::string Cp437ToUtf8(std::string_view bytes);
// The CP437 byte for one decoded code point; '?' when the code page has no such character.
char CodePointToCp437(char32_t code_point);

// Typed UTF-8, a byte at a time, into the code page the door works in.
class Utf8ToCp437 {
 public:
  // The CP437 byte this byte completes, or -1: the character is incomplete, malformed or
  // one the code page lacks (an unfinished character is dropped by the byte after it).
  int Take(uint8_t byte);

 private:
  char32_t code_point_ = 0;
  char32_t smallest_ = 0;  // below this the character was encoded too long: malformed
  int missing_ = 0;        // continuation bytes still to come
};

}  // namespace corvanta
