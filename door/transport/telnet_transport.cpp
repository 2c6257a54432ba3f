#include "door/transport/telnet_transport.h"

#include <string>

namespace corvanta {
namespace {

// Telnet's command bytes and the options the door has a view on.
constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr uint8_t kBinary = 0, kEcho = 1, kSuppressGoAhead = 3;
// A subnegotiation that never ends is garbage: past this the bytes are typing again, so
// the caller's keys are not swallowed for the rest of the visit.
constexpr size_t kLongestSubnegotiation = 1024;

// The door sends 8-bit bytes, echoes the caller's typing itself and never sends go-aheads.
bool DoorPerforms(uint8_t option) {
  return option == kBinary || option == kEcho || option == kSuppressGoAhead;
}

// The caller's program may send 8-bit bytes and leave out go-aheads; nothing else is wanted.
bool CallerMayPerform(uint8_t option) { return option == kBinary || option == kSuppressGoAhead; }

}  // namespace

bool TelnetTransport::Open() {
  if (!link_->Open()) return false;
  if (active_ && !announced_) {
    announced_ = true;
    // Harmless when the BBS has settled these already: a program ignores an offer of what is so.
    Reply(kWill, kEcho);
    Reply(kWill, kSuppressGoAhead);
    ours_[kEcho] = ours_[kSuppressGoAhead] = Agreed::kYes;
  }
  return true;
}

void TelnetTransport::Send(std::string_view bytes) {
  if (!active_ || bytes.find(static_cast<char>(kIac)) == std::string_view::npos) return link_->Send(bytes);
  std::string escaped;
  escaped.reserve(bytes.size() + 8);
  for (char c : bytes) {
    escaped += c;
    if (static_cast<uint8_t>(c) == kIac) escaped += c;
  }
  link_->Send(escaped);
}

int TelnetTransport::ReadByte() {
  for (;;) {
    const int byte = link_->ReadByte();
    if (byte < 0 || Take(static_cast<uint8_t>(byte))) return byte;
  }
}

bool TelnetTransport::Take(uint8_t byte) {
  switch (state_) {
    case State::kData:
      if (byte != kIac) return true;
      state_ = State::kCommand;
      return false;
    case State::kCommand:
      // The forwarding BBS settled the options with the caller's program; the door's offers
      // are not repeated to it.
      if (byte != kIac) active_ = true;
      if (byte == kSb) {
        state_ = State::kSubnegotiation;
        subnegotiation_length_ = 0;
      } else if (byte >= kWill && byte <= kDont) {
        verb_ = byte;
        state_ = State::kOption;
      } else {
        // An escaped 255 is the caller's byte 255, which is no key of the door's; the other
        // commands (NOP, go-ahead, interrupt, are-you-there ...) ask nothing of a door.
        state_ = State::kData;
      }
      return false;
    case State::kOption:
      Negotiate(verb_, byte);
      state_ = State::kData;
      return false;
    case State::kSubnegotiation:
      if (byte == kIac) {
        state_ = State::kSubnegotiationIac;
      } else if (++subnegotiation_length_ > kLongestSubnegotiation) {
        state_ = State::kData;
      }
      return false;
    case State::kSubnegotiationIac:
      state_ = byte == kSe ? State::kData : State::kSubnegotiation;
      return false;
  }
  return false;
}

// A request is answered only when it changes what was agreed, so that two programs never
// answer each other's answers for ever; a refusal of an option the door will not have is
// always sent, since a refusal draws no answer.
void TelnetTransport::Negotiate(uint8_t verb, uint8_t option) {
  const bool about_door = verb == kDo || verb == kDont;
  const bool enable = verb == kDo || verb == kWill;
  const bool wanted = about_door ? DoorPerforms(option) : CallerMayPerform(option);
  Agreed& agreed = about_door ? ours_[option] : theirs_[option];
  const uint8_t yes = about_door ? kWill : kDo;
  const uint8_t no = about_door ? kWont : kDont;
  if (enable && wanted) {
    if (agreed != Agreed::kYes) Reply(yes, option);
    agreed = Agreed::kYes;
  } else if (enable || agreed != Agreed::kNo) {
    Reply(no, option);
    agreed = Agreed::kNo;
  }
}

void TelnetTransport::Reply(uint8_t verb, uint8_t option) {
  const char reply[] = {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
  link_->Send(std::string_view(reply, sizeof reply));
}

}  // namespace corvanta
