// A raw telnet connection (the command-line word TELNET, or a door-server member that forwards
// its caller's telnet stream): telnet's commands are taken out of what the caller sends and
// answered, and a byte 255 the door sends goes out doubled.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "door/transport/transport_layer.h"

namespace corvanta {

class TelnetTransport final : public TransportLayer {
 public:
  // kNow: the connection is telnet from the start. kOnFirstCommand: it may be, and is taken
  // for telnet from the first command it sends (255 and a command byte); until then nothing
  // is offered and 255 goes out once, as on a plain rlogin connection.
  enum class Start { kNow, kOnFirstCommand };

  explicit TelnetTransport(std::unique_ptr<Transport> link, Start start = Start::kNow)
      : TransportLayer(std::move(link)), active_(start == Start::kNow) {}

  // The first open also asks the caller's telnet program for what a door needs: the door
  // echoes the typing itself and no go-aheads are used, so keys come one at a time.
  bool Open() override;
  // 255 is telnet's command byte: as data it goes out twice.
  void Send(std::string_view bytes) override;
  // The next byte the caller typed; the commands before it are consumed and answered.
  int ReadByte() override;

 private:
  enum class State { kData, kCommand, kOption, kSubnegotiation, kSubnegotiationIac };
  enum class Agreed : uint8_t { kUnknown, kYes, kNo };

  // True when the byte is the caller's data rather than part of a command.
  bool Take(uint8_t byte);
  // Answer one WILL, WONT, DO or DONT.
  void Negotiate(uint8_t verb, uint8_t option);
  void Reply(uint8_t verb, uint8_t option);

  bool active_;
  bool announced_ = false;
  State state_ = State::kData;
  uint8_t verb_ = 0;
  size_t subnegotiation_length_ = 0;
  std::array<Agreed, 256> ours_{};    // options the door itself performs
  std::array<Agreed, 256> theirs_{};  // options the caller's program performs
};

}  // namespace corvanta
