// The caller's raw bytes into the characters PromptInput may use.
#pragma once

#include <string>

namespace corvanta {

// Drops what a terminal program sends that is not typing: whole escape sequences (the
// arrows' ESC "[" "A" would otherwise type "[A"), NUL (also of a telnet CR NUL), LF (a lone
// LF reaches here already made Enter: line_end_keys.h) and bytes 128 to 255. DEL, which
// most terminals send for Backspace, becomes character 8. Telnet commands never get here:
// the telnet connection takes them out.
class CallerBytes {
 public:
  // The character for one received byte, or -1 when the byte is dropped.
  int Take(int byte);

 private:
  std::string escape_;  // an escape sequence being dropped, from its ESC on
};

}  // namespace corvanta
