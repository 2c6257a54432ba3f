#include "door/transport/connection.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "door/transport/line_end_keys.h"
#include "door/transport/rlogin_transport.h"
#include "door/transport/telnet_transport.h"
#include "door/transport/utf8_keys.h"

namespace corvanta {
namespace {

// A descriptor the BBS really left open for us, and a socket (not, say, a file that took
// over the number after the BBS closed its socket).
bool IsOpenSocket(int fd) {
  struct stat info {};
  return fd >= 0 && fcntl(fd, F_GETFD) != -1 && fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

CallerFds ChooseCallerFds(const DoorState& state) {
  const DropData& drop = state.Drop;
  const bool remote = drop.comm_type == 1 || drop.comm_type == 2;
  if (state.DropType == 11 && remote && IsOpenSocket(drop.socket_handle)) {
    return {drop.socket_handle, drop.socket_handle};
  }
  return {};
}

bool CallerConnection::Open() {
  if (!link_) {
    const CallerFds fds = state_ != nullptr ? ChooseCallerFds(*state_) : CallerFds{};
    link_ = std::make_unique<FdTransport>(fds.read_fd, fds.write_fd);
    // The protocol the caller's program speaks over those descriptors, as the command line says.
    const bool door_server = state_ != nullptr && state_->DoorServer;
    const bool telnet = state_ != nullptr && state_->TelnetMode;
    // A member that forwards a telnet stream sends no rlogin window sizes; one that does not
    // say so may still forward one, found out by its first telnet command.
    if (door_server && !telnet) {
      link_ = std::make_unique<RloginTransport>(std::move(link_));
      link_ = std::make_unique<TelnetTransport>(std::move(link_), TelnetTransport::Start::kOnFirstCommand);
    }
    if (telnet) link_ = std::make_unique<TelnetTransport>(std::move(link_));
    if (state_ != nullptr && state_->Utf8Caller)
      link_ = std::make_unique<Utf8KeysTransport>(std::move(link_));
    link_ = std::make_unique<LineEndKeysTransport>(std::move(link_));
  }
  return link_->Open();
}

void CallerConnection::Close() {
  if (link_) link_->Close();
}

void CallerConnection::Send(std::string_view bytes) {
  if (link_) link_->Send(bytes);
}

int CallerConnection::ReadByte() { return link_ ? link_->ReadByte() : -1; }

bool CallerConnection::NoCarrier() { return link_ ? link_->NoCarrier() : false; }

int CallerConnection::PollFd() const { return link_ ? link_->PollFd() : -1; }

}  // namespace corvanta
