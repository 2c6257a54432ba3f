// Game files: case-insensitive names, tolerant reading, CR LF writing, whole-file
// rewrites through a temporary file and a rename, and the one lock for shared updates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta {

// A file operation failed; `code` is the framework's error number (53, 61, 70, 75, 76 ...).
struct FileError : std::runtime_error {
  FileError(int code, const std::string& path, const std::string& what)
      : std::runtime_error(what), code(code), path(path) {}
  int code;
  std::string path;
};

// The framework's error number for a failed system call's errno (ENOENT 53, ENOSPC 61 ...).
int ErrorCodeFor(int error_number);
// Raise the failure of a system call on `path` as a FileError: "<doing> <path>: <reason>".
[[noreturn]] void ThrowFileError(int error_number, const std::string& path, const char* doing);

// A path with its DOS separators ("\") made the ones Unix takes ("/").
std::string WithSlashes(std::string_view path);

// A path as a sysop or BBS writes it ("\" or "/"); its last component matched without case
// against the existing directory entries, its directories taken as written.
std::filesystem::path ResolvePath(std::string_view path);

// A directory is read for names in other spellings once per run (a visit); a process that
// goes on to other directories' later contents, as the tests do, starts afresh with this.
void ForgetListedDirectories();

// True when the path names an existing entry, its last component matched without case.
bool FileExists(std::string_view path);
// Whether the file is there as spelled, upper-cased or lower-cased: a probe for a file the
// game itself would have made, which costs no read of a directory of thousands of players.
bool FileExistsAsSpelled(std::string_view path);
// When an existing file last changed (its contents, name or mode: the system keeps this time,
// so a copy that brings old dates still counts as a change) and its size.
struct FileStamp {
  int64_t changed_ns = 0;
  uint64_t size = 0;
};
// The stamp of a file, or nullopt when it does not exist.
std::optional<FileStamp> StampOf(std::string_view path);
// The whole file, or nullopt when it does not exist; other failures throw FileError.
std::optional<std::string> ReadFile(std::string_view path);
// Up to `length` bytes of a file from `offset` (fewer at its end), or nullopt when it does not
// exist: a page of a long list without reading the rest.
std::optional<std::string> ReadFileRange(std::string_view path, uint64_t offset, size_t length);
// Lines ended by CR LF, LF or CR, the last one with or without an end.
std::vector<std::string> SplitLines(std::string_view text);
// The same lines in turn without copying them, until `take` returns false.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  size_t start = 0;
  while (start < text.size()) {
    // A plain loop: find_first_of looks each byte up in the set, ten times slower on megabytes.
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end == text.size()) {
      take(text.substr(start));
      return;
    }
    if (!take(text.substr(start, end - start))) return;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}
// Lines of a file, or nullopt when it does not exist.
std::optional<std::vector<std::string>> ReadLines(std::string_view path);
// Each line followed by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);

// Durability: every rewrite, append and delete below is on the disk when it returns (the
// data flushed before a rename makes it visible, the directory after), so a power cut leaves
// each file as it was before the call or after it.

// Write a temporary file beside the target and rename it over the target.
void WriteFileAtomic(std::string_view path, std::string_view bytes);
// Append with one write (whole lines), creating the file when missing.
void AppendToFile(std::string_view path, std::string_view bytes);
// Delete one file; a missing file is no error.
void RemoveFile(std::string_view path);
// Delete every file of the current directory matching a DOS wildcard ("*.rec", "corv*.bul").
void RemoveMatching(std::string_view pattern);
// Copy like the command interpreter's copy: the target may name a directory or a file.
// Returns an error text, or empty on success.
std::string CopyFileTo(std::string_view source, std::string_view target);

// The pieces of FlushTogether (door/system/file_journal.h). Rewrites of `paths` (as spelled) skip
// their flush before the rename until the next call; an empty list flushes every file again
// and forgets those left unflushed.
void LeaveUnflushed(const std::vector<std::string>& paths);
// Flush the files rewritten unflushed since: all set writing at once, then waited for.
void FlushLeftUnflushed();
// Flush a directory now, even inside a DeferDirectorySync.
void SyncDirectory(std::string_view dir);
// A second name for a file (a hard link; one already there is replaced); false when the
// file is missing.
bool LinkFile(std::string_view path, std::string_view second_name);
// Rename a file over another; false when the source is missing.
bool RenameFile(std::string_view from, std::string_view to);
// Delete a file of the game's own making under the exact name given, without flushing the
// directory: for leftovers whose return after a power cut is harmless. Missing is no error.
void DiscardFile(std::string_view path);

// Fault injection for tests of crash safety, in the manner of SQLite's: every step that
// changes a file (writing a temporary file, renaming it, an append, a delete) is counted,
// and the Nth one from now fails as a full disk (FileError, code 61) or a failing disk
// (code 57) would, or the process ends at once, as a kill would (exit status
// kFaultDeathStatus): before the step is taken, or after it. A kill after the step strikes
// when the next step begins or at FinishFileFaults, whichever comes first: nothing on disk
// changes in between.
enum class FileFault { kFail, kDie, kDieAfter, kIoError };
// A failure strikes at its step only, or at that step and every one after it.
enum class FaultRepeat { kOnce, kFromThenOn };
inline constexpr int kFaultDeathStatus = 86;
// Arm the fault at step `step` (1: the next one); 0 disarms it. The count starts anew.
void InjectFileFault(FileFault kind, long step, FaultRepeat repeat = FaultRepeat::kOnce);
// The file-changing steps taken since the count last started.
long FileStepsTaken();
// The end of a faulted run: a kill due after the last step taken strikes now.
void FinishFileFaults();

// While one lives, the directory flushes owed by renames, new files and deletes are
// gathered and made once per directory when the outermost one ends: a reset or a game maker
// that changes thousands of files pays for one. Each file's data is still flushed at once.
class DeferDirectorySync {
 public:
  DeferDirectorySync();
  ~DeferDirectorySync() noexcept(false);
  DeferDirectorySync(const DeferDirectorySync&) = delete;
  DeferDirectorySync& operator=(const DeferDirectorySync&) = delete;

 private:
  int unwinding_;  // exceptions in flight when the batch began
};

// An exclusive flock on a side file "<name>.lck" that is never renamed or deleted by the game,
// held for one read-modify-write of a shared file. Re-entrant within the process. A wait cut
// short by a hang-up, or a lock the file system refuses, fails with a FileError.
class FileLock {
 public:
  explicit FileLock(std::string_view name);
  // `before_waiting` runs once when another process holds the lock, before the wait: the
  // caller can be shown why nothing happens yet.
  FileLock(std::string_view name, const std::function<void()>& before_waiting);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::string name_;
};

// In a process just forked: the locks the parent holds stay the parent's alone, and this
// process takes its own as any other would.
void ForgetParentLocks();

}  // namespace corvanta
