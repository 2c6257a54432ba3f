#include "door/door.h"

#include "door/cp437.h"

namespace corvanta {

// Send to the caller in one write; a LOCAL visit has nobody to send to.
void Door::ToCaller(std::string_view bytes) {
  if (!state.RemoteCaller || bytes.empty()) return;
  if (state.Utf8Caller) {
    transport.Send(Cp437ToUtf8(bytes));
  } else {
    transport.Send(bytes);
  }
}

// Mirror on the sysop's console while the local display is on.
void Door::ToLocal(std::string_view bytes) {
  if (state.LocalDisplay && console != nullptr && !bytes.empty()) console->Write(bytes);
}

}  // namespace corvanta
