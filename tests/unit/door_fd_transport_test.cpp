// The caller's connection over real descriptors: pipes, a socket pair and a pseudo-terminal.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <string>
#include <thread>

#include "door/system/hangup_signals.h"
#include "door/transport/fd_transport.h"
#include "pty_pair.h"
#include "tcp_pair.h"

namespace corvanta {
namespace {

// Runs FdTransport over real kernel descriptors, so that end of input, a full buffer, a broken
// pipe and terminal modes come from the system, not a fake. Each test opens a transport on one end
// and plays the caller on the other, then checks the bytes and NoCarrier. Pipe marks an end it has
// closed with -1, so a test can hang up one side early and the destructor won't close that number
// again.
struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() {
    if (fds[0] >= 0) close(fds[0]);
    fds[0] = -1;
  }
  void CloseWrite() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

TEST(FdTransport, ReadsWithoutWaitingAndEndOfInputDropsTheCarrier) {
  Pipe in, out;
  FdTransport t(in.fds[0], out.fds[1]);
  ASSERT_TRUE(t.Open());
  EXPECT_EQ(t.ReadByte(), -1);
  // ReadByte gives -1 both for nothing waiting and for end of input; only NoCarrier tells them
  // apart.
  EXPECT_FALSE(t.NoCarrier());
  ASSERT_EQ(write(in.fds[1], "a\xff", 2), 2);
  EXPECT_EQ(t.ReadByte(), 'a');
  // The byte must come back as 255: sign-extended, it would read as -1, the no-data result.
  EXPECT_EQ(t.ReadByte(), 0xff);
  EXPECT_EQ(t.PollFd(), in.fds[0]);
  in.CloseWrite();
  EXPECT_EQ(t.ReadByte(), -1);
  EXPECT_TRUE(t.NoCarrier());
  EXPECT_EQ(t.PollFd(), -1);  // a hung-up caller never wakes the door in a loop
}

TEST(FdTransport, SendsEveryByteInOrderThroughAFullBuffer) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  std::string payload;
  for (int i = 0; i < 3'000'000; ++i) payload += static_cast<char>('a' + i % 26);
  std::string received;
  // The other end must be drained while Send runs, since the payload is far larger than a socket
  // buffer.
  std::thread reader([&] {
    char buffer[65536];
    for (ssize_t n; (n = read(pair[1], buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  });
  {
    FdTransport t(pair[0], pair[0]);
    ASSERT_TRUE(t.Open());
    t.Send(payload);
    EXPECT_FALSE(t.NoCarrier());
    t.Close();
    shutdown(pair[0], SHUT_WR);
  }
  reader.join();
  EXPECT_EQ(received.size(), payload.size());
  EXPECT_TRUE(received == payload);
  close(pair[0]);
  close(pair[1]);
}

TEST(FdTransport, AFailedWriteDropsTheCarrier) {
  Pipe in, out;
  FdTransport t(in.fds[0], out.fds[1]);
  ASSERT_TRUE(t.Open());
  out.CloseRead();
  t.Send("hello");  // EPIPE, not death by SIGPIPE
  EXPECT_TRUE(t.NoCarrier());
  EXPECT_TRUE(HangupSignalled());  // the SIGPIPE was noted too
  // The hang-up flag outlives the transport, so it is cleared for the tests that follow.
  ClearHangupForTest();
}

TEST(FdTransport, ClosedDescriptorsCannotBeOpened) {
  Pipe p;
  // CloseRead overwrites the field with -1, so the old number is saved first.
  const int closed = p.fds[0];
  p.CloseRead();
  FdTransport t(closed, p.fds[1]);
  EXPECT_FALSE(t.Open());
  EXPECT_TRUE(t.NoCarrier());
  t.Send("x");
  EXPECT_EQ(t.ReadByte(), -1);
}

TEST(FdTransport, ATcpCallerGetsEachScreenWithoutNaglesWait) {
  const testing::TcpPair tcp;
  ASSERT_GE(tcp.door_fd, 0);
  const auto no_delay = [](int fd) {
    int on = 0;
    socklen_t size = sizeof on;
    EXPECT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size), 0);
    return on != 0;
  };
  // Off before Open, so the later check shows that Open turned it on.
  EXPECT_FALSE(no_delay(tcp.door_fd));
  FdTransport t(tcp.door_fd, tcp.door_fd);  // a DOOR32.SYS socket, or the door server's standard input
  ASSERT_TRUE(t.Open());
  EXPECT_TRUE(no_delay(tcp.door_fd));
}

TEST(FdTransport, APseudoTerminalIsRawForTheVisitAndRestoredAfter) {
  testing::PtyPair pty;
  const termios cooked = pty.Modes();
  ASSERT_TRUE(cooked.c_lflag & ECHO);
  const int flags = fcntl(pty.door_fd, F_GETFL);
  {
    // No Close call here: leaving the scope must restore the terminal.
    FdTransport t(pty.door_fd, pty.door_fd);
    ASSERT_TRUE(t.Open());
    const termios raw = pty.Modes();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IXON), 0u);
    // No CR LF translation: the caller gets the bytes as sent, and CR arrives as CR.
    t.Send("a\r\nb");
    // With newline translation on, five bytes would arrive: "a\r\r\nb".
    EXPECT_EQ(pty.Receive(4), "a\r\nb");
    pty.Send("\r");
    // ReadByte does not wait, so the byte must have arrived first.
    pty.AwaitInput();
    EXPECT_EQ(t.ReadByte(), '\r');
    EXPECT_FALSE(t.NoCarrier());  // a pseudo-terminal has no carrier-detect line
  }
  const termios after = pty.Modes();
  EXPECT_EQ(after.c_lflag, cooked.c_lflag);
  EXPECT_EQ(after.c_oflag, cooked.c_oflag);
  EXPECT_EQ(after.c_iflag, cooked.c_iflag);
  EXPECT_EQ(fcntl(pty.door_fd, F_GETFL), flags);
}

}  // namespace
}  // namespace corvanta
