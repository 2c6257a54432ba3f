// A descriptor's one owner: it closes what it holds once, hands it on without closing it, and
// says when the close itself failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "door/system/owned_fd.h"

namespace corvanta {
namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(OwnedFd, ClosesOnlyWhatItStillHolds) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    OwnedFd read_end(ends[0]);
    OwnedFd moved(std::move(read_end));
    EXPECT_FALSE(read_end);
    OwnedFd kept(ends[1]);
    const int released = kept.Release();
    EXPECT_EQ(released, ends[1]);
    EXPECT_FALSE(kept);
  }
  EXPECT_FALSE(IsOpen(ends[0]));  // closed once, by the owner it was moved to
  EXPECT_TRUE(IsOpen(ends[1]));   // released: its new owner closes it
  OwnedFd assigned(ends[1]);
  assigned = OwnedFd(::dup(ends[1]));
  EXPECT_FALSE(IsOpen(ends[1]));  // the one it held before the assignment
  EXPECT_EQ(assigned.Close(), 0);
  EXPECT_FALSE(assigned);
  EXPECT_EQ(assigned.Close(), 0);  // nothing held: nothing to fail
}

TEST(OwnedFd, CloseReportsTheFailureOfTheCloseItself) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  OwnedFd fd(ends[0]);
  ::close(ends[0]);  // gone behind its back, as a failed close would leave it
  ::close(ends[1]);
  EXPECT_EQ(fd.Close(), EBADF);
  EXPECT_FALSE(fd);
}

}  // namespace
}  // namespace corvanta
