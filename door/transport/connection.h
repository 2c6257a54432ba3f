// The caller's connection as main builds it: which descriptors reach the caller is known
// only once DoorInit has read the drop file, so the connection binds to them when DoorInit
// opens it.
//
//   CallerConnection connection;
//   Door door(clock, connection, console.get());
//   connection.Follow(door.state);
//   DoorInit(door);  // reads the drop file, then opens the connection (none in a LOCAL visit)
#pragma once

#include <memory>
#include <string_view>

#include "door/state/door_state.h"
#include "door/transport/fd_transport.h"
#include "door/transport/transport.h"

namespace corvanta {

struct CallerFds {
  int read_fd = 0;
  int write_fd = 1;
  bool operator==(const CallerFds&) const = default;
};

// A DOOR32.SYS of comm type 1 or 2 whose descriptor is open and really a socket: that
// socket both ways. Anything else (other drop files, a descriptor that is closed or not a
// socket, comm type 0, which hands over no socket): standard input and output, where every
// stdio door's caller is. Comm type 0's line 2 is never used: under WWIV it names the BBS's
// own end of the caller, which the BBS keeps reading.
CallerFds ChooseCallerFds(const DoorState& state);

class CallerConnection final : public Transport {
 public:
  // The door state whose drop file chooses the descriptors, read when the connection opens.
  void Follow(const DoorState& state) { state_ = &state; }

  // Bind to the chosen descriptors on the first open; a reopen keeps them.
  bool Open() override;
  void Close() override;
  void Send(std::string_view bytes) override;
  int ReadByte() override;
  bool NoCarrier() override;
  int PollFd() const override;

 private:
  const DoorState* state_ = nullptr;
  std::unique_ptr<Transport> link_;  // none until the first open: nothing is sent before
};

}  // namespace corvanta
