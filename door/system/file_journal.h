// A change that spans several files, made all or nothing. Every file's new content (or its
// deletion, or the bytes appended to it) is written to a journal file first; then the files
// are changed, and the journal is removed last. A journal left behind by a kill, a full disk
// or a failing disk is finished by whoever next takes the locks of its files
// (FinishJournal), so the change is either whole or not there at all. The caller holds the
// locks of every file the journal changes, and everyone who takes one of those locks
// finishes a pending journal before reading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/system/file_layer.h"

namespace corvanta {

class FileJournal {
 public:
  // The file gets `bytes` as its whole new content.
  void Write(std::string path, std::string bytes);
  // `bytes` go on the end of the file as it is now (a file that is missing is created).
  void Append(std::string path, std::string bytes);
  // The file goes.
  void Remove(std::string path);

  // Make the change under the journal file `name`: written whole, applied step by step,
  // removed. A single step needs no journal and is taken at once. Throws FileError; a
  // failure after the journal was written leaves it for FinishJournal.
  void Commit(std::string_view name) const;

  // One change to one file.
  struct Step {
    enum class Kind : char { kWrite = 'W', kAppend = 'A', kRemove = 'D' };
    Kind kind = Kind::kWrite;
    std::string path;
    std::string bytes;
    int64_t size_before = -1;  // an append's file size when it was journalled; -1 missing
    bool operator==(const Step&) const = default;
  };

 private:
  std::vector<Step> steps_;
};

// The journal as it is stored, and back; a text that is not a whole journal reads as none.
std::string JournalText(const std::vector<FileJournal::Step>& steps);
std::optional<std::vector<FileJournal::Step>> ParseJournal(std::string_view text);

// Finish the journal `name` if one was left behind: every step is taken again (appends only
// where their bytes are not there yet) and the journal removed. True when there was one.
// When there is none it costs a stat or two, so every record lock can look.
bool FinishJournal(std::string_view name);

// Whole rewrites of a known set of files made durable together, with the flushes gathered
// at the end instead of one before each rename. Each file's present version is kept under a
// second name, and the list of them made durable, before the first file changes; a kill, a
// failure or a power cut before the end leaves that list, and RollBackFiles puts every file
// of the set back as it was. The caller holds the locks of every file in the set, takes
// them again to roll back, and only rewrites them whole in between (an append would change
// the kept version too). Files outside the set are flushed as always. The batch holds the
// list's own lock (`journal`.lck) from the first kept name to the list's removal.
class FlushTogether {
 public:
  FlushTogether(std::string journal, std::vector<std::string> files);
  // Everything flushed, then the list removed; one cut short by an exception is left for
  // RollBackFiles. The kept versions stay, undoing nothing now, for RemoveKeptVersions.
  ~FlushTogether() noexcept(false);
  FlushTogether(const FlushTogether&) = delete;
  FlushTogether& operator=(const FlushTogether&) = delete;

 private:
  std::string journal_;
  FileLock lock_;
  int unwinding_;  // exceptions in flight when the batch began
};

// Put back the files of a FlushTogether cut short under `journal`; true when there was one.
bool RollBackFiles(std::string_view journal);

// Delete the kept versions a finished FlushTogether left, under the list's lock (a batch
// that begins meanwhile waits for it). Meant for a background process, so that no caller
// waits for the freeing of their blocks (tens of megabytes in a big game). One that finds a
// list there (a batch cut short, whose rollback needs them) leaves them; one that never runs
// leaves names that the next batch replaces.
void RemoveKeptVersions(std::string_view journal, const std::vector<std::string>& files);

}  // namespace corvanta
