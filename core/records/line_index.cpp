#include "core/records/line_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

#include "core/records/game_file_names.h"
#include "door/system/file_layer.h"
#include "door/system/owned_fd.h"

namespace corvanta {
namespace {

constexpr char kMagic[8] = {'C', 'O', 'R', 'V', 'I', 'D', 'X', '1'};
constexpr uint64_t kFewestSlots = 1024;
// Past seven slots in ten the probes grow long: the table is rebuilt at twice the size.
constexpr uint64_t kFullTenths = 7;
// Slots read by one pread while probing.
constexpr size_t kProbeBatch = 8;

// The table's first bytes: the state of the stored file it mirrors.
struct Header {
  char magic[8];
  uint64_t slots;  // a power of two; 0 when the stored file has a line the index cannot judge
  uint64_t used;
  uint64_t ino;
  uint64_t dev;
  int64_t changed_ns;
  uint64_t size;        // bytes of the stored file the table holds
  uint64_t last_start;  // where the last of those lines starts
  uint64_t last_hash;   // and the hash of that line, which an append leaves as it is
  uint64_t lines;
  int64_t last_number;
  uint64_t check;  // hash of everything above
};

// One line of the stored file: where it is and the number it gives.
struct Slot {
  uint32_t tag;  // high half of the key's hash, never 0; 0 marks an empty slot
  uint32_t offset;
  uint32_t number;
  uint16_t length;
  uint16_t check;
};
static_assert(sizeof(Slot) == 16);

uint64_t Hash(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a, then a final mix for the low bits
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

template <typename T>
std::string_view BytesOf(const T& value, size_t length = sizeof(T)) {
  return {reinterpret_cast<const char*>(&value), length};
}

uint64_t HeaderCheck(const Header& h) { return Hash(BytesOf(h, offsetof(Header, check))); }
uint16_t SlotCheck(const Slot& s) { return static_cast<uint16_t>(Hash(BytesOf(s, offsetof(Slot, check)))); }
uint32_t TagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 32) | 1; }

[[noreturn]] void Fail(const std::string& path, const char* doing) {
  const int saved = errno;
  throw FileError(ErrorCodeFor(saved), path, std::string(doing) + " " + path + ": " + std::strerror(saved));
}

// `length` bytes from `offset`, fewer at the end of the file.
std::string ReadAt(int fd, uint64_t offset, uint64_t length, const std::string& path) {
  std::string bytes(length, '\0');
  size_t got = 0;
  while (got < length) {
    const ssize_t n = ::pread(fd, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path, "cannot read");
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

void WriteAt(int fd, uint64_t offset, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail(path, "cannot write");
    bytes.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
}

// The stored file as it is now; a missing one is an empty file of inode 0.
struct StoredState {
  uint64_t ino = 0, dev = 0, size = 0;
  int64_t changed_ns = 0;
};

StoredState StateOf(const OwnedFd& fd, const std::string& path) {
  StoredState state;
  if (!fd) return state;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) Fail(path, "cannot read");
  state.ino = info.st_ino;
  state.dev = info.st_dev;
  state.size = static_cast<uint64_t>(info.st_size);
  state.changed_ns = int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec;
  return state;
}

OwnedFd OpenStored(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) Fail(path, "cannot open");
  return OwnedFd(fd);
}

bool Mirrors(const Header& h, const StoredState& s) {
  return h.ino == s.ino && h.dev == s.dev && h.size == s.size && h.changed_ns == s.changed_ns;
}

// The table's header when it is whole and the file as long as it says.
std::optional<Header> ReadHeader(const OwnedFd& table, const std::string& path) {
  if (!table) return std::nullopt;
  Header h{};
  const std::string bytes = ReadAt(table.get(), 0, sizeof(Header), path);
  if (bytes.size() != sizeof(Header)) return std::nullopt;
  std::memcpy(&h, bytes.data(), sizeof(Header));
  struct stat info {};
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.check != HeaderCheck(h) ||
      (h.slots & (h.slots - 1)) != 0 || ::fstat(table.get(), &info) != 0 ||
      static_cast<uint64_t>(info.st_size) != sizeof(Header) + h.slots * sizeof(Slot)) {
    return std::nullopt;
  }
  return h;
}

// One complete line of the stored file.
struct StoredLine {
  std::string_view text;  // without its line end
  uint64_t start;
};

// Each complete line of `text` (which starts at `base` in the stored file) in turn; false when
// the last one has no line end, which an append in progress or a cut file leaves.
bool ForEachStoredLine(std::string_view text, uint64_t base,
                       const std::function<void(const StoredLine&)>& take) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return false;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    take({line, base + start});
    start = end + 1;
  }
  return true;
}

// What a line gives the index; a lone CR splits a line for the file's reader, so such a line
// is left to it.
LineEntry Judge(LineKeyer keyer, std::string_view line) {
  if (line.find('\r') != std::string_view::npos) return {LineEntry::kUnreadable, "", 0};
  return keyer(line);
}

// Whether a slot's line still carries `key`.
bool SlotHolds(const Slot& slot, const std::string& key, LineKeyer keyer, int stored,
               const std::string& path) {
  const std::string line = ReadAt(stored, slot.offset, slot.length, path);
  if (line.size() != slot.length) return false;
  const LineEntry entry = Judge(keyer, line);
  return entry.kind == LineEntry::kEntry && entry.key == key;
}

bool IsEmpty(const Slot& s) {
  return s.tag == 0 && s.offset == 0 && s.number == 0 && s.length == 0 && s.check == 0;
}

// The files of one table and how their lines are judged.
struct TableFiles {
  const OwnedFd& stored;
  const std::string& stored_path;
  const OwnedFd& table;
  const std::string& table_path;
  LineKeyer keyer;
};

Slot MakeSlot(uint64_t hash, const StoredLine& line, const LineEntry& entry) {
  Slot slot{TagOf(hash), static_cast<uint32_t>(line.start), static_cast<uint32_t>(entry.number),
            static_cast<uint16_t>(line.text.size()), 0};
  slot.check = SlotCheck(slot);
  return slot;
}

// Whether a line can be pointed at by a slot.
bool Fits(const StoredLine& line) { return line.start <= UINT32_MAX && line.text.size() <= UINT16_MAX; }

// How a line's slot went into the table.
enum class Placed { kAdded, kKnown, kUnreadable };

// Put the slot of a line with the key of `entry` in the first empty slot on the key's probe
// path of a table of `slots` slots, unless a slot before it points at a line with that key:
// the first line with a key is the one found, and the same line again is no new one.
// `slot_at` reads a slot (none when it cannot), `put` writes one, and `holds_key` tells
// whether the line a slot of the same tag points at carries the key.
template <typename SlotAt, typename Put, typename HoldsKey>
Placed PlaceLine(const StoredLine& line, const LineEntry& entry, uint64_t slots, SlotAt slot_at, Put put,
                 HoldsKey holds_key) {
  const uint64_t hash = Hash(entry.key);
  const Slot fresh = MakeSlot(hash, line, entry);
  const uint64_t mask = slots - 1;
  for (uint64_t at = hash & mask;; at = (at + 1) & mask) {
    const std::optional<Slot> slot = slot_at(at);
    if (!slot) return Placed::kUnreadable;
    if (IsEmpty(*slot)) {
      put(at, fresh);
      return Placed::kAdded;
    }
    if (slot->tag == fresh.tag && holds_key(*slot, entry.key)) return Placed::kKnown;
  }
}

// Add to the table the lines appended to the stored file since `h`, its old last line
// untouched; false when they cannot be added (the file was replaced or cut, a line the index
// cannot judge, a table too full), and the table is then rebuilt.
bool CatchUp(const TableFiles& f, Header& h, const StoredState& state) {
  if (h.slots == 0 || h.ino != state.ino || h.dev != state.dev || state.size <= h.size ||
      Hash(ReadAt(f.stored.get(), h.last_start, h.size - h.last_start, f.stored_path)) != h.last_hash) {
    return false;
  }
  const std::string added = ReadAt(f.stored.get(), h.size, state.size - h.size, f.stored_path);
  std::vector<std::pair<StoredLine, LineEntry>> lines;
  bool fits = ForEachStoredLine(
                  added, h.size,
                  [&](const StoredLine& line) { lines.emplace_back(line, Judge(f.keyer, line.text)); }) &&
              added.size() == state.size - h.size;
  uint64_t used = h.used;
  for (const auto& [line, entry] : lines) {
    fits = fits && entry.kind != LineEntry::kUnreadable && Fits(line);
    used += entry.kind == LineEntry::kEntry;
  }
  if (!fits || used * 10 > h.slots * kFullTenths) return false;
  const auto where = [](uint64_t at) { return sizeof(Header) + at * sizeof(Slot); };
  for (const auto& [line, entry] : lines) {
    if (entry.kind != LineEntry::kEntry) continue;
    const Placed placed = PlaceLine(
        line, entry, h.slots,
        [&](uint64_t at) -> std::optional<Slot> {
          const std::string bytes = ReadAt(f.table.get(), where(at), sizeof(Slot), f.table_path);
          if (bytes.size() != sizeof(Slot)) return std::nullopt;
          Slot slot{};
          std::memcpy(&slot, bytes.data(), sizeof(Slot));
          return slot;
        },
        [&](uint64_t at, const Slot& slot) {
          WriteAt(f.table.get(), where(at), BytesOf(slot), f.table_path);
        },
        [&](const Slot& slot, const std::string& key) {
          return SlotHolds(slot, key, f.keyer, f.stored.get(), f.stored_path);
        });
    if (placed == Placed::kUnreadable) return false;
    h.used += placed == Placed::kAdded;
  }
  if (!lines.empty()) {
    h.last_start = lines.back().first.start;
    h.last_hash = Hash(std::string_view(added).substr(h.last_start - h.size));
    h.last_number = lines.back().second.kind == LineEntry::kEntry ? lines.back().second.number : 0;
  }
  h.lines += lines.size();
  h.size = state.size;
  h.changed_ns = state.changed_ns;
  h.check = HeaderCheck(h);
  // The slots reach the disk before the header that counts them: after a power cut a header
  // is never ahead of its slots (one behind is caught up again).
  if (::fdatasync(f.table.get()) != 0 && errno != EINVAL) Fail(f.table_path, "cannot write");
  WriteAt(f.table.get(), 0, BytesOf(h), f.table_path);
  return true;
}

}  // namespace

IndexLookup LineIndex::Find(const std::string& key) const {
  const uint64_t hash = Hash(key);
  const uint32_t tag = TagOf(hash);
  bool damaged = false;
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) {
      try {
        FileLock lock(game_file::kIndexLock);
        // A damaged slot: the table is rebuilt (a catch-up cannot mend it).
        if (damaged) ::unlink(table_.c_str());
        damaged = false;
        Refresh();
      } catch (const FileError&) {
        return {};
      }
    }
    const OwnedFd stored = OpenStored(stored_);
    const OwnedFd table(::open(table_.c_str(), O_RDONLY | O_CLOEXEC));
    const std::optional<Header> h = ReadHeader(table, table_);
    if (!h || !Mirrors(*h, StateOf(stored, stored_))) continue;
    if (h->slots == 0) return {};
    IndexLookup answer{.usable = true,
                       .stored_exists = static_cast<bool>(stored),
                       .number = std::nullopt,
                       .lines = h->lines,
                       .last_number = static_cast<int>(h->last_number)};
    const uint64_t mask = h->slots - 1;
    for (uint64_t probed = 0, at = hash & mask; probed < h->slots && !damaged;) {
      const uint64_t batch = std::min<uint64_t>(kProbeBatch, h->slots - at);
      const std::string bytes =
          ReadAt(table.get(), sizeof(Header) + at * sizeof(Slot), batch * sizeof(Slot), table_);
      if (bytes.size() != batch * sizeof(Slot)) {
        damaged = true;
        break;
      }
      for (uint64_t i = 0; i < batch; ++i, ++probed) {
        Slot slot{};
        std::memcpy(&slot, bytes.data() + i * sizeof(Slot), sizeof(Slot));
        if (IsEmpty(slot)) return answer;
        if (slot.tag == 0 || slot.check != SlotCheck(slot)) {
          damaged = true;
          break;
        }
        if (slot.tag == tag && SlotHolds(slot, key, keyer_, stored.get(), stored_)) {
          answer.number = static_cast<int>(slot.number);
          return answer;
        }
      }
      at = (at + batch) & mask;
    }
  }
  return {};
}

void LineIndex::Refresh() const {
  const OwnedFd stored = OpenStored(stored_);
  const StoredState state = StateOf(stored, stored_);
  {
    const OwnedFd table(::open(table_.c_str(), O_RDWR | O_CLOEXEC));
    std::optional<Header> h = ReadHeader(table, table_);
    if (h && Mirrors(*h, state)) return;
    if (h && CatchUp({stored, stored_, table, table_, keyer_}, *h, state)) return;
  }
  // Rebuilt from the whole stored file: a new table, or the old one replaced, cut or damaged.
  const std::string text = stored ? ReadAt(stored.get(), 0, state.size, stored_) : std::string();
  Header fresh{};
  std::memcpy(fresh.magic, kMagic, sizeof kMagic);
  fresh.ino = state.ino;
  fresh.dev = state.dev;
  fresh.changed_ns = state.changed_ns;
  fresh.size = text.size();
  std::vector<std::pair<StoredLine, LineEntry>> lines;
  bool usable = ForEachStoredLine(text, 0, [&](const StoredLine& line) {
    LineEntry entry = Judge(keyer_, line.text);
    if (!Fits(line)) entry.kind = LineEntry::kUnreadable;
    fresh.lines++;
    fresh.last_start = line.start;
    fresh.last_number = entry.kind == LineEntry::kEntry ? entry.number : 0;
    lines.emplace_back(line, std::move(entry));
  });
  for (const auto& [line, entry] : lines) usable = usable && entry.kind != LineEntry::kUnreadable;
  fresh.last_hash = Hash(std::string_view(text).substr(fresh.last_start));
  std::vector<Slot> slots;
  if (usable) {
    uint64_t entries = 0;
    for (const auto& [line, entry] : lines) entries += entry.kind == LineEntry::kEntry;
    fresh.slots = kFewestSlots;
    // At most half full: many more players join before the next rebuild.
    while (entries * 2 > fresh.slots) fresh.slots *= 2;
    slots.resize(fresh.slots);
    for (const auto& [line, entry] : lines) {
      if (entry.kind != LineEntry::kEntry) continue;
      const Placed placed = PlaceLine(
          line, entry, fresh.slots, [&](uint64_t at) { return std::optional<Slot>(slots[at]); },
          [&](uint64_t at, const Slot& slot) { slots[at] = slot; },
          [&](const Slot& there, const std::string& key) {
            return Judge(keyer_, std::string_view(text).substr(there.offset, there.length)).key == key;
          });
      fresh.used += placed == Placed::kAdded;
    }
  }
  fresh.check = HeaderCheck(fresh);
  std::string bytes(BytesOf(fresh));
  bytes.append(reinterpret_cast<const char*>(slots.data()), slots.size() * sizeof(Slot));
  WriteFileAtomic(table_, bytes);
}

}  // namespace corvanta
