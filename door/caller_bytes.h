// The caller's raw bytes into the characters PromptInput may use.
#pragma once

#include <string>

namespace corvanta {

// Drops what a terminal program sends that is not typing: whole escape sequences (the
// arrows' ESC "[" "A" would otherwise type "[A"), telnet commands on a telnet stream,
// NUL (also of a telnet CR NUL), LF (of CR LF) and bytes 128 to 255. DEL, which most
// terminals send for Backspace, becomes character 8.
class CallerBytes {
 public:
  explicit CallerBytes(bool telnet) : telnet_(telnet) {}
  // The character for one received byte, or -1 when the byte is dropped.
  int Take(int byte);

 private:
  int TakeTelnet(int byte);

  bool telnet_;
  std::string escape_;  // an escape sequence being dropped, from its ESC on
  enum class Telnet { kData, kCommand, kOption, kSubnegotiation, kSubnegotiationIac };
  Telnet telnet_state_ = Telnet::kData;
};

}  // namespace corvanta
