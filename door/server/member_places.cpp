/*
 * Tries bytes 0 to places - 1 of the tag's lock file in turn, never waiting, and returns the
 * descriptor that locked one.
 */
#include "door/server/member_places.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "door/system/file_layer.h"
#include "door/system/owned_fd.h"
#include "door/text/text.h"

namespace corvanta {

int TakeMemberPlace(std::string_view tag, int places) {
  const std::string path = ResolvePath("rlogin-" + Lower(tag) + ".lck").string();
  OwnedFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!fd) throw FileError(ErrorCodeFor(errno), path, "cannot lock " + path);
  for (int place = 0; place < places; ++place) {
    // Zeroed because F_OFD_SETLK fails unless l_pid is 0.
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = place;
    byte.l_len = 1;
    // Released still open, since closing the descriptor would drop the lock.
    if (::fcntl(fd.get(), F_OFD_SETLK, &byte) == 0) return fd.Release();
  }
  return -1;
}

}  // namespace corvanta
