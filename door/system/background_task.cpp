#include "door/system/background_task.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string>

#include "door/system/file_layer.h"
#include "door/system/owned_fd.h"

namespace corvanta {
namespace {

bool work_inline = false;

// Descriptor numbers below this are left to the standard streams and their like.
constexpr int kLockDescriptor = 10;

// The child's only open file is the lock: the caller's connection, the log and the parent's
// locks are closed, so that none of them outlives the visit in this process.
void DetachFromVisit(int lock_fd) {
  ::setsid();
  ::setpriority(PRIO_PROCESS, 0, 10);
  ForgetParentLocks();
  const int null_fd = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd < 3; ++fd) ::dup2(null_fd, fd);
  ::close_range(3, lock_fd - 1, 0);
  ::close_range(lock_fd + 1, ~0U, 0);
}

void RunQuietly(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception&) {
    // Left for the next start to do again.
  }
}

}  // namespace

void StartInBackground(std::string_view lock_name, const std::function<void()>& work) {
  if (work_inline) {
    FileLock lock(lock_name);
    RunQuietly(work);
    return;
  }
  // The game's own side file, under the one spelling it is made with: looking for other
  // spellings would read a directory of a file or two for every player.
  const std::string path = std::string(lock_name) + ".lck";
  OwnedFd opened(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!opened) return;
  // Above the standard streams, which the child points at /dev/null.
  OwnedFd lock_fd(::fcntl(opened.get(), F_DUPFD_CLOEXEC, kLockDescriptor));
  opened.Reset(-1);
  if (!lock_fd || ::flock(lock_fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  // Forked twice: the worker is nobody's child that has to be waited for, and the visit only
  // waits for the first fork, which ends at once.
  const pid_t first = ::fork();
  if (first == 0) {
    DetachFromVisit(lock_fd.get());
    if (::fork() == 0) {
      RunQuietly(work);
      ::_exit(0);
    }
    ::_exit(0);
  }
  // The lock is the worker's now: both processes share it, and it ends with the last of them.
  lock_fd.Reset(-1);
  if (first > 0) {
    while (::waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
}

void RunBackgroundWorkInline(bool inline_work) { work_inline = inline_work; }

}  // namespace corvanta
