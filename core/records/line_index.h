// A derived hash table over a game file of one entry per line (players.rec, palias.rec,
// message.fil), so that finding a key reads a few slots and the one line they point at,
// however many players the game has. The stored file stays exactly as it is; the table
// notes which state of it it mirrors (its inode, size, change time and last line), is caught
// up from the lines appended since, and is rebuilt whenever the stored file was replaced,
// cut or damaged. A line found through it is read back from the stored file and compared, so
// a damaged table is never believed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta {

// What one line of the stored file gives the index.
struct LineEntry {
  enum Kind {
    kEntry,       // a key and its number
    kSkip,        // a line no look-up finds (a placeholder, a damaged directory line)
    kUnreadable,  // a line only the file's full reader can judge: the index steps aside
  };
  Kind kind = kSkip;
  std::string key;
  int number = 0;
};
using LineKeyer = LineEntry (*)(std::string_view line);

// The answer of a look-up.
struct IndexLookup {
  // False when the index cannot stand in for reading the file (a line it cannot judge, a
  // table it cannot write): the caller reads the file as it always did.
  bool usable = false;
  bool stored_exists = false;
  std::optional<int> number;  // the number on the first line with the key
  uint64_t lines = 0;         // lines of the stored file
  int last_number = 0;        // the number on its last line (0 when that is no entry)
};

class LineIndex {
 public:
  // `stored` is the game file, `table` the index file beside it.
  LineIndex(std::string stored, std::string table, LineKeyer keyer)
      : stored_(std::move(stored)), table_(std::move(table)), keyer_(keyer) {}

  // The first line whose key equals `key`. Takes the index lock only when the table has to
  // be brought up to date.
  IndexLookup Find(const std::string& key) const;
  // Bring the table up to date with the stored file; the caller holds the index lock.
  // A table that cannot be written throws FileError, and look-ups then read the file.
  void Refresh() const;

 private:
  std::string stored_;
  std::string table_;
  LineKeyer keyer_;
};

}  // namespace corvanta
