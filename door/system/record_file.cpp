/*
 * Reads go through the file layer, while writes overwrite the existing file directly, without its
 * temporary file and rename.
 */
#include "door/system/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "door/system/file_layer.h"
#include "door/system/owned_fd.h"

namespace corvanta {

std::optional<std::string> ReadRecordAt(std::string_view path, uint64_t offset, size_t size) {
  return ReadFileRange(path, offset, size);
}

void WriteRecordAt(std::string_view path, uint64_t offset, std::string_view bytes) {
  const std::string resolved = ResolvePath(path).string();
  // Without O_CREAT a missing file fails here, and without O_TRUNC the other records survive.
  OwnedFd fd(::open(resolved.c_str(), O_WRONLY | O_CLOEXEC));
  if (!fd) ThrowFileError(errno, resolved, "cannot write");
  size_t done = 0;
  while (done < bytes.size()) {
    // A short write resumes where it stopped: 60 of 100 bytes written at offset 400 leaves 40 for
    // offset 460.
    const ssize_t n =
        ::pwrite(fd.get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowFileError(errno, resolved, "cannot write");
    // Zero bytes sets no errno, and retrying could loop forever.
    if (n == 0) ThrowFileError(EIO, resolved, "cannot write");
    done += static_cast<size_t>(n);
  }
  // The BBS's users file is changed in place: the record is on the disk before the door ends.
  if (::fdatasync(fd.get()) != 0 && errno != EINVAL) ThrowFileError(errno, resolved, "cannot write");
  if (const int failed = fd.Close()) ThrowFileError(failed, resolved, "cannot write");
}

}  // namespace corvanta
