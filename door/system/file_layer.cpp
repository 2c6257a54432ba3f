#include "door/system/file_layer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "door/system/hangup_signals.h"
#include "door/system/owned_fd.h"
#include "door/text/text.h"
#include "door/text/write_all.h"

namespace corvanta {

namespace fs = std::filesystem;

int ErrorCodeFor(int error_number) {
  switch (error_number) {
    case ENOENT: return 53;
    case ENOSPC:
    case EDQUOT: return 61;
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    case EISDIR: return 75;
    case ENOTDIR: return 76;
    case ENAMETOOLONG: return 64;
    case ENOMEM: return 7;
    default: return 57;
  }
}

void ThrowFileError(int error_number, const std::string& path, const char* doing) {
  throw FileError(ErrorCodeFor(error_number), path,
                  std::string(doing) + " " + path + ": " + std::strerror(error_number));
}

std::string WithSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

namespace {

// The armed fault, if any, and the steps counted towards it.
struct FaultPlan {
  FileFault kind = FileFault::kFail;
  FaultRepeat repeat = FaultRepeat::kOnce;
  long at = 0;
  long taken = 0;
  bool die_pending = false;  // a kill after a step, due before anything else changes
};
FaultPlan fault_plan;

// One file-changing step on `path` is about to be taken.
void FileStep(const std::string& path) {
  if (fault_plan.die_pending) ::_exit(kFaultDeathStatus);
  ++fault_plan.taken;
  if (fault_plan.at == 0 || fault_plan.taken < fault_plan.at) return;
  const bool strikes = fault_plan.taken == fault_plan.at || fault_plan.repeat == FaultRepeat::kFromThenOn;
  if (!strikes) return;
  switch (fault_plan.kind) {
    case FileFault::kDie: ::_exit(kFaultDeathStatus);
    case FileFault::kDieAfter: fault_plan.die_pending = true; return;
    case FileFault::kFail: ThrowFileError(ENOSPC, path, "cannot write");
    case FileFault::kIoError: ThrowFileError(EIO, path, "cannot write");
  }
}

// Wait for an exclusive flock. A signal that only interrupts the wait retries it; a hang-up
// ends it, so a caller who left is not kept waiting on another node, and a lock the file
// system refuses (ENOLCK: a share whose lock daemon is down) fails at once. `before_waiting`,
// when there is one, runs first if another holder makes the lock wait.
void LockExclusive(int fd, const std::string& path, const std::function<void()>& before_waiting = {}) {
  if (before_waiting) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EWOULDBLOCK) before_waiting();
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) ThrowFileError(errno, path, "cannot lock");
    if (HangupSignalled()) {
      throw FileError(ErrorCodeFor(EINTR), path,
                      "cannot lock " + path + ": the caller hung up while it waited");
    }
  }
}

// A file's data reaches the disk before any name points at it: after a power cut a renamed
// file is the new one whole, never empty or full of NULs.
void SyncData(int fd, const std::string& path) {
  // EINVAL: a file system (a pipe, some FUSE shares) that has nothing to flush.
  if (::fdatasync(fd) != 0 && errno != EINVAL) ThrowFileError(errno, path, "cannot write");
}

// Directories whose flush is owed by a rename or delete inside a DeferDirectorySync.
int deferred_depth = 0;
std::set<std::string> deferred_directories;
// The files a FlushTogether flushes at its end rather than one by one, and those of them
// rewritten since.
std::set<std::string> unflushed_files;
std::set<std::string> left_unflushed;

void SyncDirectoryNow(const std::string& dir) {
  const OwnedFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) ThrowFileError(errno, dir, "cannot write");
  if (::fsync(fd.get()) != 0 && errno != EINVAL) ThrowFileError(errno, dir, "cannot write");
}

// The directory entry of a rename, a new file or a delete is made durable too.
void SyncDirectoryOf(const fs::path& file) {
  const std::string dir = file.parent_path().empty() ? "." : file.parent_path().string();
  if (deferred_depth > 0) {
    deferred_directories.insert(dir);
  } else {
    SyncDirectoryNow(dir);
  }
}

// ASCII lower case, as game file names are compared.
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A side file of FileLock.
bool IsLockFile(const std::string& name) {
  return name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".lck";
}

// DOS wildcard match without case: `*` any run of characters, `?` exactly one.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || LowerChar(pattern[p]) == LowerChar(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Open file descriptors of the locks held by this process, with their nesting depth. The game
// runs one thread; the mutex only keeps the table itself sound.
struct HeldLock {
  OwnedFd fd;
  int depth = 0;
};
std::mutex locks_mutex;
std::map<std::string, HeldLock> held_locks;

// The side file that stands for `name`.
std::string LockPath(std::string_view name) {
  fs::path wanted(WithSlashes(name));
  // One side file per game file whatever case the caller spells it in.
  return (wanted.parent_path() / (Lower(wanted.filename().string()) + ".lck")).string();
}

// Where a wanted name was found, or the name as written when it was not.
struct Resolved {
  fs::path path;
  bool found = false;
  std::optional<struct stat> info;  // what was found, when the look-up took its stat
};

// Whether a miss of the cheap spellings is worth a read of the whole directory.
enum class Search { kDirectory, kSpellingsOnly };

// The entries of each directory read in this run, by upper-cased name, keyed by the
// directory's device and inode: a big game's directory is read whole at most once per visit,
// however many names are missing from it.
std::map<std::pair<dev_t, ino_t>, std::map<std::string, std::string>> listed_directories;

// The entry of `dir` named `upper` in any case, from the run's one reading of the directory.
// None is read while this process holds a lock that other nodes may be waiting for: there the
// game only opens its own files, which the spellings tried first find.
std::optional<std::string> ListedName(const fs::path& dir, const std::string& upper) {
  const fs::path where = dir.empty() ? fs::path(".") : dir;
  struct stat info {};
  if (::stat(where.c_str(), &info) != 0) return std::nullopt;
  auto listed = listed_directories.find({info.st_dev, info.st_ino});
  if (listed == listed_directories.end()) {
    {
      std::lock_guard<std::mutex> guard(locks_mutex);
      if (!held_locks.empty()) return std::nullopt;
    }
    std::map<std::string, std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = it->path().filename().string();
      names.emplace(Upper(entry), entry);
    }
    listed = listed_directories.emplace(std::pair{info.st_dev, info.st_ino}, std::move(names)).first;
  }
  const auto found = listed->second.find(upper);
  if (found == listed->second.end()) return std::nullopt;
  return found->second;
}

// The game writes and reads its own files under one spelling, and a sysop's DOS copies are
// upper case: the name as written, upper-cased and lower-cased are tried first, at one stat
// each, since a game directory holds a file or two for every player and reading it whole
// costs as much as the rest of a visit.
Resolved Resolve(std::string_view path, Search search) {
  fs::path wanted(WithSlashes(path));
  const std::string last = wanted.filename().string();
  if (last.empty() || last == "." || last == "..") return {wanted, false, std::nullopt};
  const fs::path dir = wanted.parent_path();
  const std::string spellings[] = {last, Upper(last), Lower(last)};
  for (size_t i = 0; i < std::size(spellings); ++i) {
    if (std::find(spellings, spellings + i, spellings[i]) != spellings + i) continue;
    const fs::path candidate = dir / spellings[i];
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0) return {candidate, true, info};
  }
  if (search == Search::kSpellingsOnly) return {wanted, false, std::nullopt};
  // A name listed once may have gone since: it counts only while it is there.
  if (const std::optional<std::string> entry = ListedName(dir, spellings[1])) {
    struct stat info {};
    if (::stat((dir / *entry).c_str(), &info) == 0) return {dir / *entry, true, info};
  }
  return {wanted, false, std::nullopt};
}

}  // namespace

void ForgetListedDirectories() { listed_directories.clear(); }

void InjectFileFault(FileFault kind, long step, FaultRepeat repeat) {
  fault_plan = {kind, repeat, step, 0, false};
}

long FileStepsTaken() { return fault_plan.taken; }

void FinishFileFaults() {
  if (fault_plan.die_pending) ::_exit(kFaultDeathStatus);
}

fs::path ResolvePath(std::string_view path) { return Resolve(path, Search::kDirectory).path; }

bool FileExists(std::string_view path) { return Resolve(path, Search::kDirectory).found; }

bool FileExistsAsSpelled(std::string_view path) { return Resolve(path, Search::kSpellingsOnly).found; }

std::optional<FileStamp> StampOf(std::string_view path) {
  const Resolved file = Resolve(path, Search::kDirectory);
  if (!file.found) return std::nullopt;
  // Only a name found by reading the directory still needs its stat.
  struct stat info {};
  if (file.info) {
    info = *file.info;
  } else if (::stat(file.path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return FileStamp{int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec,
                   static_cast<uint64_t>(info.st_size)};
}

namespace {

// The file opened for reading, with the name it was found under, or -1 when it does not
// exist; other failures throw. Nearly every read names its file exactly; only a miss goes
// looking for other spellings.
int OpenForReading(std::string_view path, std::string& resolved) {
  resolved = WithSlashes(path);
  int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    const Resolved other = Resolve(path, Search::kDirectory);
    if (!other.found) return -1;
    resolved = other.path.string();
    fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0 && errno != ENOENT) ThrowFileError(errno, resolved, "cannot open");
  return fd;
}

}  // namespace

std::optional<std::string> ReadFile(std::string_view path) {
  std::string resolved;
  const OwnedFd fd(OpenForReading(path, resolved));
  if (fd.get() < 0) return std::nullopt;
  // A regular file is read in one go at the size it has now (the index files of a big game
  // are megabytes); one that grows meanwhile, or a device, is read on to its end.
  struct stat info {};
  const bool sized = ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
  const size_t size = sized ? static_cast<size_t>(info.st_size) : 0;
  std::string text;
  size_t chunk = sized ? size + 1 : 8192;
  for (;;) {
    const size_t had = text.size();
    text.resize(had + chunk);
    const ssize_t n = ::read(fd.get(), text.data() + had, chunk);
    text.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, resolved, "cannot read");
    }
    if (n == 0 || (sized && text.size() == size)) break;
    chunk = 65536;
  }
  return text;
}

std::optional<std::string> ReadFileRange(std::string_view path, uint64_t offset, size_t length) {
  std::string resolved;
  const OwnedFd fd(OpenForReading(path, resolved));
  if (fd.get() < 0) return std::nullopt;
  std::string bytes(length, '\0');
  size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd.get(), bytes.data() + got, length - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowFileError(errno, resolved, "cannot read");
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

std::optional<std::vector<std::string>> ReadLines(std::string_view path) {
  std::optional<std::string> text = ReadFile(path);
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void WriteFileAtomic(std::string_view path, std::string_view bytes) {
  // A whole rewrite replaces whatever it finds; a file that is not there under any of the
  // usual spellings is created as written, without reading the directory.
  const Resolved resolved = Resolve(path, Search::kSpellingsOnly);
  fs::path target = resolved.path;
  std::error_code ec;
  // A sysop's link (a bulletin path, say) stays a link; the file behind it is replaced.
  if (resolved.found && fs::is_symlink(target, ec)) {
    fs::path behind = fs::read_symlink(target, ec);
    if (!ec) target = behind.is_absolute() ? behind : target.parent_path() / behind;
  }
  fs::path dir = target.parent_path();
  // One temporary name per file, taken under a lock on the temporary itself: a writer killed
  // half-way leaves it behind, and the next rewrite of the same file takes it over, so no
  // directory ever collects them. Its name starts with a dot so that no game wildcard
  // matches it.
  const std::string temp = (dir / ("." + target.filename().string() + ".tmp")).string();
  FileStep(target.string());
  OwnedFd fd(-1);
  for (;;) {
    fd.Reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.get() < 0) ThrowFileError(errno, target.string(), "cannot write");
    LockExclusive(fd.get(), target.string());
    struct stat held {
    }, named{};
    if (::fstat(fd.get(), &held) == 0 && ::stat(temp.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      break;
    }
    // Another writer renamed it into place meanwhile: this one is now the file itself.
    fd.Reset(-1);
  }
  if (::ftruncate(fd.get(), 0) != 0) ThrowFileError(errno, target.string(), "cannot write");
  // The new file keeps the old one's permissions (the stat of the look-up followed any link).
  if (resolved.info) ::fchmod(fd.get(), resolved.info->st_mode & 07777);
  bool ok = WriteAll(fd.get(), bytes);
  int saved = errno;
  if (ok) {
    try {
      if (unflushed_files.contains(target.string())) {
        left_unflushed.insert(target.string());
      } else {
        SyncData(fd.get(), target.string());
      }
      FileStep(target.string());
    } catch (const FileError&) {
      ::unlink(temp.c_str());  // while still locked; the descriptor closes on the way out
      throw;
    }
  }
  // Renamed while still locked, so that no other writer truncates it on its way.
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) ::unlink(temp.c_str());
  fd.Reset(-1);  // the lock goes before the directory's flush
  if (!ok) ThrowFileError(saved, target.string(), "cannot write");
  SyncDirectoryOf(target);
}

void AppendToFile(std::string_view path, std::string_view bytes) {
  std::string resolved = WithSlashes(path);
  FileStep(resolved);
  OwnedFd fd(::open(resolved.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  // A file found under no spelling at all is searched for before one is made: an append must
  // never start a second file beside one a sysop named in mixed case.
  bool created = false;
  if (!fd && errno == ENOENT) {
    resolved = ResolvePath(path).string();
    fd.Reset(::open(resolved.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    created = static_cast<bool>(fd);
    if (!fd && errno == EEXIST) fd.Reset(::open(resolved.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  }
  if (!fd) ThrowFileError(errno, resolved, "cannot append to");
  // A notice, a message or an index line is on the disk before the step that counts on it.
  const bool wrote = WriteAll(fd.get(), bytes) && (::fdatasync(fd.get()) == 0 || errno == EINVAL);
  const int saved = wrote ? fd.Close() : errno;
  if (!wrote || saved != 0) ThrowFileError(saved, resolved, "cannot append to");
  if (created) SyncDirectoryOf(resolved);
}

void RemoveFile(std::string_view path) {
  std::string resolved = WithSlashes(path);
  FileStep(resolved);
  bool removed = ::unlink(resolved.c_str()) == 0;
  if (!removed && errno == ENOENT) {
    resolved = ResolvePath(path).string();
    removed = ::unlink(resolved.c_str()) == 0;
  }
  if (!removed && errno != ENOENT) ThrowFileError(errno, resolved, "cannot delete");
  if (removed) SyncDirectoryOf(resolved);
}

void RemoveMatching(std::string_view pattern) {
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Lock side files and other nodes' temporary files are never the game's to delete.
    if (name.starts_with(".") || IsLockFile(name)) continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (WildcardMatch(pattern, name)) doomed.push_back(it->path());
  }
  if (ec) ThrowFileError(ec.value(), ".", "cannot list");
  for (const fs::path& file : doomed) {
    FileStep(file.string());
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, file.string(), "cannot delete");
  }
  if (!doomed.empty()) SyncDirectoryOf(doomed.front());
}

std::string CopyFileTo(std::string_view source, std::string_view target) {
  if (target.empty()) return "Required parameter missing";
  try {
    std::optional<std::string> bytes = ReadFile(source);
    if (!bytes) return "File not found - " + std::string(source);
    fs::path to(WithSlashes(target));
    std::error_code ec;
    if (fs::is_directory(to, ec)) to /= ResolvePath(source).filename();
    // A copy that is already there is left alone: the BBS may be showing it.
    if (ReadFile(to.string()) == bytes) return "";
    WriteFileAtomic(to.string(), *bytes);
    return "";
  } catch (const FileError& e) {
    return e.what();
  }
}

void SyncDirectory(std::string_view dir) {
  SyncDirectoryNow(std::string(dir));
  // What a batch owed this directory so far is on the disk now.
  deferred_directories.erase(std::string(dir));
}

void LeaveUnflushed(const std::vector<std::string>& paths) {
  unflushed_files = std::set<std::string>(paths.begin(), paths.end());
  if (paths.empty()) left_unflushed.clear();
}

void FlushLeftUnflushed() {
  FileStep(".");
  const std::set<std::string> owed = std::move(left_unflushed);
  left_unflushed.clear();
  // All of them set writing first, so that the disk takes them together, then waited for.
  std::vector<std::pair<OwnedFd, std::string>> open;
  for (const std::string& path : owed) {
    OwnedFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd) {
      if (errno == ENOENT) continue;  // removed again since: nothing of it to keep
      ThrowFileError(errno, path, "cannot write");
    }
    ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    open.emplace_back(std::move(fd), path);
  }
  for (const auto& [fd, path] : open) {
    if (::fdatasync(fd.get()) != 0 && errno != EINVAL) ThrowFileError(errno, path, "cannot write");
  }
}

bool LinkFile(std::string_view path, std::string_view second_name) {
  const std::string from = WithSlashes(path);
  const std::string to = WithSlashes(second_name);
  FileStep(to);
  ::unlink(to.c_str());
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  if (errno != ENOENT) ThrowFileError(errno, from, "cannot write");
  return false;
}

bool RenameFile(std::string_view from, std::string_view to) {
  const std::string source = WithSlashes(from);
  const std::string target = WithSlashes(to);
  FileStep(target);
  if (::rename(source.c_str(), target.c_str()) == 0) {
    SyncDirectoryOf(target);
    return true;
  }
  if (errno != ENOENT) ThrowFileError(errno, target, "cannot write");
  return false;
}

void DiscardFile(std::string_view path) {
  const std::string exact = WithSlashes(path);
  FileStep(exact);
  if (::unlink(exact.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, exact, "cannot delete");
}

DeferDirectorySync::DeferDirectorySync() : unwinding_(std::uncaught_exceptions()) { ++deferred_depth; }

DeferDirectorySync::~DeferDirectorySync() noexcept(false) {
  if (--deferred_depth > 0) return;
  const std::set<std::string> owed = std::move(deferred_directories);
  deferred_directories.clear();
  // A batch cut short by a failure has already failed: the flush only adds what it can.
  const bool failing = std::uncaught_exceptions() > unwinding_;
  for (const std::string& dir : owed) {
    try {
      SyncDirectoryNow(dir);
    } catch (const FileError&) {
      if (!failing) throw;
    }
  }
}

FileLock::FileLock(std::string_view name) : FileLock(name, {}) {}

FileLock::FileLock(std::string_view name, const std::function<void()>& before_waiting)
    : name_(LockPath(name)) {
  std::lock_guard<std::mutex> guard(locks_mutex);
  HeldLock& held = held_locks[name_];
  if (held.depth == 0) {
    OwnedFd fd(::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!fd) {
      int saved = errno;
      held_locks.erase(name_);
      ThrowFileError(saved, name_, "cannot lock");
    }
    try {
      LockExclusive(fd.get(), name_, before_waiting);
    } catch (...) {
      held_locks.erase(name_);
      throw;
    }
    held.fd = std::move(fd);
  }
  ++held.depth;
}

FileLock::~FileLock() {
  std::lock_guard<std::mutex> guard(locks_mutex);
  auto it = held_locks.find(name_);
  if (it == held_locks.end()) return;
  if (--it->second.depth > 0) return;
  ::flock(it->second.fd.get(), LOCK_UN);
  held_locks.erase(it);
}

}  // namespace corvanta

namespace corvanta {

void ForgetParentLocks() {
  std::lock_guard<std::mutex> guard(locks_mutex);
  // Closed, never unlocked: an flock belongs to the open file both processes share, so an
  // unlock here would free the parent's lock too.
  held_locks.clear();
}

}  // namespace corvanta
