#include "door/door.h"

#include "door/text/cp437.h"

namespace corvanta {

namespace {

// A screen of the game is two or three kilobytes; a longer stretch without a wait (a long
// screen file) goes out in pieces of about this size, so a slow line sees it arrive.
constexpr size_t kGatherLimit = 4096;

}  // namespace

// Gather for the caller; a LOCAL visit has nobody to send to.
void Door::ToCaller(std::string_view bytes) {
  if (!state.RemoteCaller || bytes.empty()) return;
  gathered_ += bytes;
  if (gathered_.size() >= kGatherLimit) Flush();
}

void Door::Flush() {
  if (gathered_.empty()) return;
  // The transport may send more (telnet's answers) while this is on its way: take it first.
  const std::string bytes = std::move(gathered_);
  gathered_.clear();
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
