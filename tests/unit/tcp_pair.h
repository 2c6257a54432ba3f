// A TCP connection over the loopback for tests of socket callers: the door's side is
// `door_fd` (as a member BBS's or a DOOR32.SYS caller's connection arrives), the test plays
// the other end on `far_fd`.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvanta::testing {

struct TcpPair {
  TcpPair() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(listener, 1) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      far_fd = socket(AF_INET, SOCK_STREAM, 0);
      if (connect(far_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        door_fd = accept(listener, nullptr, nullptr);
      }
    }
    close(listener);
  }
  ~TcpPair() {
    if (door_fd >= 0) close(door_fd);
    if (far_fd >= 0) close(far_fd);
  }
  TcpPair(const TcpPair&) = delete;
  TcpPair& operator=(const TcpPair&) = delete;

  int door_fd = -1;
  int far_fd = -1;
};

}  // namespace corvanta::testing
