#include "door/server/rlogin_handshake.h"

namespace corvanta {

size_t RloginHandshakeReader::Feed(std::string_view bytes) {
  std::string* const fields[] = {&handshake_.client_user, &handshake_.server_user, &handshake_.terminal};
  size_t taken = 0;
  while (status_ == Status::kIncomplete && taken < bytes.size()) {
    const char byte = bytes[taken++];
    if (field_ < 0) {
      // Anything but the NUL first is not an rlogin client (a telnet or a web client, a scanner).
      if (byte != '\0') {
        Fail("the handshake does not start with a NUL");
      } else {
        field_ = 0;
      }
      continue;
    }
    std::string& field = *fields[field_];
    if (byte != '\0') {
      if (field.size() == kLongestField) {
        Fail("a handshake field is longer than 255 bytes");
      } else {
        field += byte;
      }
      continue;
    }
    if (++field_ == 3) status_ = Status::kComplete;
  }
  return taken;
}

void RloginHandshakeReader::Fail(std::string_view problem) {
  status_ = Status::kMalformed;
  problem_ = problem;
}

}  // namespace corvanta
