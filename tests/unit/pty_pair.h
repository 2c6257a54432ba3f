// A pseudo-terminal pair for tests of the door's terminal handling: the door's side is
// `door_fd`, the test plays the other end on `far_fd`.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace corvanta::testing {

struct PtyPair {
  PtyPair() {
    far_fd = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(far_fd);
    unlockpt(far_fd);
    door_fd = open(ptsname(far_fd), O_RDWR | O_NOCTTY);
  }
  ~PtyPair() {
    if (door_fd >= 0) close(door_fd);
    if (far_fd >= 0) close(far_fd);
  }
  void Send(std::string_view bytes) const {
    [[maybe_unused]] auto n = write(far_fd, bytes.data(), bytes.size());
  }
  // What arrived at the far end: reads until `want` bytes came or nothing more comes for a moment.
  std::string Receive(size_t want) const {
    std::string got;
    while (got.size() < want) {
      pollfd readable{far_fd, POLLIN, 0};
      if (poll(&readable, 1, 2000) <= 0) break;
      char buffer[4096];
      const ssize_t n = read(far_fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
  // Wait until the door's side has input to read, as a key typed on a terminal would.
  void AwaitInput() const {
    pollfd readable{door_fd, POLLIN, 0};
    poll(&readable, 1, 2000);
  }
  termios Modes() const {
    termios modes{};
    tcgetattr(door_fd, &modes);
    return modes;
  }

  int far_fd = -1;
  int door_fd = -1;
};

}  // namespace corvanta::testing
