#include "door/transport/fd_transport.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "door/system/hangup_signals.h"
#include "door/system/terminal_restore.h"

namespace corvanta {
namespace {

// A caller whose terminal takes nothing for this long is gone (a vanished connection
// must not hang the door); slow modems still move some bytes every few seconds.
constexpr int kSendStallMilliseconds = 60'000;
constexpr size_t kReadChunk = 4096;

bool Usable(int fd) {
  struct stat info {};
  return fd >= 0 && fstat(fd, &info) == 0;
}

// Nonblocking reads and writes, so that neither a silent nor a stalled caller blocks the door.
void SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// A screen goes out in one write and the next key is awaited: Nagle's wait for an
// acknowledgement (and the caller's delayed one) would hold each screen some 40 ms. On
// anything but a TCP socket the option is refused, harmlessly.
void SendAtOnce(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace

bool FdTransport::Open() {
  InstallHangupSignals();
  if (open_) Close();
  unusable_ = !Usable(read_fd_) || !Usable(write_fd_);
  if (unusable_) return false;
  // Save both before changing either: the two may be one terminal.
  SaveFdState(read_fd_);
  if (write_fd_ != read_fd_) SaveFdState(write_fd_);
  // A BBS that hands over a cooked pseudo-terminal would otherwise echo and turn CR LF into CR CR LF.
  MakeRaw(read_fd_);
  if (write_fd_ != read_fd_) MakeRaw(write_fd_);
  SetNonBlocking(read_fd_);
  SetNonBlocking(write_fd_);
  SendAtOnce(write_fd_);
  // Pseudo-terminals, sockets and pipes have no modem lines (TIOCMGET fails), and a serial
  // line set to ignore them (CLOCAL, a direct cable) has no carrier to watch.
  int lines = 0;
  termios modes{};
  modem_lines_ = isatty(read_fd_) && tcgetattr(read_fd_, &modes) == 0 && (modes.c_cflag & CLOCAL) == 0 &&
                 ioctl(read_fd_, TIOCMGET, &lines) == 0;
  open_ = true;
  return true;
}

void FdTransport::Close() {
  if (!open_) return;
  open_ = false;
  if (write_fd_ != read_fd_) RestoreFdState(write_fd_);
  RestoreFdState(read_fd_);
}

void FdTransport::Send(std::string_view bytes) {
  if (!open_ || dropped_) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(write_fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) {
      if (HangupSignalled()) return;
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (HangupSignalled()) return Drop();  // no waiting on a caller the BBS has hung up
      pollfd writable{write_fd_, POLLOUT, 0};
      const int ready = poll(&writable, 1, kSendStallMilliseconds);
      if (ready < 0 && errno == EINTR) {
        if (HangupSignalled()) return;
        continue;
      }
      if (ready <= 0 || (writable.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return Drop();
      continue;
    }
    return Drop();  // EPIPE, EIO: the caller is gone
  }
}

int FdTransport::ReadByte() {
  if (!open_ || dropped_) return -1;
  if (next_ < received_.size()) return static_cast<unsigned char>(received_[next_++]);
  char buffer[kReadChunk];
  const ssize_t n = read(read_fd_, buffer, sizeof buffer);
  if (n == 0) {
    Drop();  // end of input: the caller hung up
    return -1;
  }
  if (n < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Drop();
    return -1;
  }
  received_.assign(buffer, static_cast<size_t>(n));
  next_ = 1;
  return static_cast<unsigned char>(received_[0]);
}

bool FdTransport::NoCarrier() {
  if (unusable_ || dropped_ || HangupSignalled()) return true;
  if (!open_ || !modem_lines_) return false;
  int lines = 0;
  return ioctl(read_fd_, TIOCMGET, &lines) == 0 && (lines & TIOCM_CD) == 0;
}

int FdTransport::PollFd() const { return open_ && !dropped_ ? read_fd_ : -1; }

}  // namespace corvanta
