// message.ply kept in step with message.fil by appending, as a new player joins.
#include <fcntl.h>
#include <sys/stat.h>

#include <sstream>

#include "core/records/game_file_names.h"
#include "door/system/file_layer.h"
#include "door/system/owned_fd.h"
#include "door/text/write_all.h"
#include "services/player_directory.h"

namespace corvanta {
namespace {

// Where the list stood against the directory when it was last written.
constexpr char kListMark[] = "message.ply.idx";

// A file as it is now: its identity, size and change time (all 0 when it is missing).
struct FileState {
  uint64_t ino = 0, dev = 0, size = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileState&) const = default;
};

FileState StateOf(const char* name) {
  struct stat info {};
  if (::stat(name, &info) != 0) return {};
  return {info.st_ino, info.st_dev, static_cast<uint64_t>(info.st_size),
          int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec};
}

struct ListMark {
  FileState list, directory;
  uint64_t last_start = 0;  // the directory's last line, which an append leaves as it is
  std::string last_line;
};

std::optional<ListMark> ReadMark() {
  std::optional<std::string> text;
  try {
    text = ReadFile(kListMark);
  } catch (const FileError&) {
    return std::nullopt;
  }
  if (!text) return std::nullopt;
  std::istringstream in(*text);
  ListMark mark;
  size_t length = 0;
  if (!(in >> mark.list.ino >> mark.list.dev >> mark.list.size >> mark.list.changed_ns >>
        mark.directory.ino >> mark.directory.dev >> mark.directory.size >> mark.directory.changed_ns >>
        mark.last_start >> length) ||
      in.get() != '\n') {
    return std::nullopt;
  }
  mark.last_line.resize(length);
  if (!in.read(mark.last_line.data(), static_cast<std::streamsize>(length))) return std::nullopt;
  return mark;
}

// The mark is derived: lost or torn by a crash it only costs one rewrite of the list, so it
// is written without the flushes of the game's own files.
void WriteMark(const ListMark& mark) {
  std::ostringstream out;
  out << mark.list.ino << ' ' << mark.list.dev << ' ' << mark.list.size << ' ' << mark.list.changed_ns << ' '
      << mark.directory.ino << ' ' << mark.directory.dev << ' ' << mark.directory.size << ' '
      << mark.directory.changed_ns << ' ' << mark.last_start << ' ' << mark.last_line.size() << '\n'
      << mark.last_line;
  const OwnedFd fd(::open(kListMark, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd) WriteAll(fd.get(), out.str());
}

// The aliases of the directory's lines, one list line each.
std::string AliasesOf(std::string_view directory) {
  std::string list;
  ForEachLine(directory, [&list](std::string_view line) {
    if (const std::optional<DirectoryEntry> entry = ParseDirectoryLine(line)) {
      list += entry->alias;
      list += "\r\n";
    }
    return true;
  });
  return list;
}

// The mark for a list made from `text`, the directory's bytes from `base` up to its end; nothing
// when its last line has no end, since the next append would join that line.
std::optional<ListMark> MarkFor(std::string_view text, uint64_t base, const FileState& directory) {
  if (!text.empty() && text.back() != '\n') return std::nullopt;
  const size_t previous_end =
      text.size() < 2 ? std::string_view::npos : text.find_last_of('\n', text.size() - 2);
  const size_t start = previous_end == std::string_view::npos ? 0 : previous_end + 1;
  return ListMark{StateOf(game_file::kPlayerList), directory, base + start, std::string(text.substr(start))};
}

// Append the lines the directory gained since the mark; false when the list has to be rebuilt.
bool AppendNewPlayers(const ListMark& mark, const FileState& directory) {
  if (!(StateOf(game_file::kPlayerList) == mark.list) || directory.ino != mark.directory.ino ||
      directory.dev != mark.directory.dev || directory.size <= mark.directory.size) {
    return false;
  }
  const std::optional<std::string> tail =
      ReadFileRange(game_file::kPlayerDirectory, mark.last_start, directory.size - mark.last_start);
  const uint64_t kept = mark.directory.size - mark.last_start;
  if (!tail || tail->size() != directory.size - mark.last_start ||
      tail->compare(0, kept, mark.last_line) != 0) {
    return false;
  }
  const std::string_view added = std::string_view(*tail).substr(kept);
  if (added.back() != '\n') return false;
  const std::string aliases = AliasesOf(added);
  if (!aliases.empty()) AppendToFile(game_file::kPlayerList, aliases);
  WriteMark(*MarkFor(added, mark.directory.size, directory));
  return true;
}

}  // namespace

void KeepPlayerListInStep() {
  const FileState directory = StateOf(game_file::kPlayerDirectory);
  const std::optional<ListMark> mark = ReadMark();
  if (mark && mark->directory == directory && StateOf(game_file::kPlayerList) == mark->list) return;
  if (mark && AppendNewPlayers(*mark, directory)) return;
  const std::optional<std::string> text = ReadPlayerDirectory();
  WriteFileAtomic(game_file::kPlayerList, text ? AliasesOf(*text) : std::string());
  // The directory may have been rebuilt by its reader: the mark notes it as it is now.
  if (std::optional<ListMark> next = MarkFor(text.value_or(""), 0, StateOf(game_file::kPlayerDirectory))) {
    WriteMark(*next);
  } else {
    ::unlink(kListMark);
  }
}

}  // namespace corvanta
