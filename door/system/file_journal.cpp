#include "door/system/file_journal.h"

#include <charconv>
#include <exception>

#include "door/system/file_layer.h"

namespace corvanta {
namespace {

constexpr std::string_view kHeader = "CORVANTA JOURNAL\n";
constexpr std::string_view kTrailer = "END\n";
constexpr std::string_view kKeptHeader = "CORVANTA KEPT FILES\n";

// The name a FlushTogether keeps a file's last version under; the leading dot keeps it out
// of every game wildcard.
std::string KeptName(std::string_view path) { return "." + std::string(path) + ".was"; }

using Step = FileJournal::Step;

// An append taken again after a crash: its bytes may be there whole, in part (a full disk
// cut the write short) or not at all; other entries may have come after it since.
void ReplayAppend(const Step& step) {
  if (step.size_before < 0) {
    if (!FileExists(step.path)) AppendToFile(step.path, step.bytes);
    return;
  }
  const uint64_t offset = static_cast<uint64_t>(step.size_before);
  const std::optional<std::string> there = ReadFileRange(step.path, offset, step.bytes.size());
  // A file that went meanwhile went with its owner: nothing is appended to a new one.
  if (!there || *there == step.bytes) return;
  const std::optional<FileStamp> stamp = StampOf(step.path);
  if (stamp && step.bytes.starts_with(*there) && stamp->size == offset + there->size()) {
    AppendToFile(step.path, std::string_view(step.bytes).substr(there->size()));
  } else {
    AppendToFile(step.path, step.bytes);
  }
}

void Apply(const Step& step, bool replay) {
  switch (step.kind) {
    case Step::Kind::kWrite: WriteFileAtomic(step.path, step.bytes); return;
    case Step::Kind::kRemove: RemoveFile(step.path); return;
    case Step::Kind::kAppend:
      if (replay) {
        ReplayAppend(step);
      } else {
        AppendToFile(step.path, step.bytes);
      }
      return;
  }
}

// A decimal number up to the next blank or line end, or nullopt.
std::optional<int64_t> TakeNumber(std::string_view& text, char end) {
  int64_t value = 0;
  const auto [rest, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || rest == text.data() + text.size() || *rest != end) return std::nullopt;
  text.remove_prefix(static_cast<size_t>(rest - text.data()) + 1);
  return value;
}

// `count` bytes from the front of `text`, or nullopt when fewer are left.
std::optional<std::string> TakeBytes(std::string_view& text, int64_t count) {
  if (count < 0 || static_cast<uint64_t>(count) > text.size()) return std::nullopt;
  std::string taken(text.substr(0, static_cast<size_t>(count)));
  text.remove_prefix(static_cast<size_t>(count));
  return taken;
}

}  // namespace

void FileJournal::Write(std::string path, std::string bytes) {
  steps_.push_back({Step::Kind::kWrite, std::move(path), std::move(bytes), -1});
}

void FileJournal::Append(std::string path, std::string bytes) {
  const std::optional<FileStamp> stamp = StampOf(path);
  steps_.push_back({Step::Kind::kAppend, std::move(path), std::move(bytes),
                    stamp ? static_cast<int64_t>(stamp->size) : -1});
}

void FileJournal::Remove(std::string path) {
  steps_.push_back({Step::Kind::kRemove, std::move(path), "", -1});
}

void FileJournal::Commit(std::string_view name) const {
  if (steps_.empty()) return;
  FileLock lock(name);
  // The one journal name is this change's now: one left behind is finished first.
  FinishJournal(name);
  if (steps_.size() == 1) {
    Apply(steps_.front(), false);
    return;
  }
  WriteFileAtomic(name, JournalText(steps_));
  for (const Step& step : steps_) Apply(step, false);
  RemoveFile(name);
}

std::string JournalText(const std::vector<Step>& steps) {
  std::string text(kHeader);
  for (const Step& step : steps) {
    text += static_cast<char>(step.kind);
    text += ' ' + std::to_string(step.size_before) + ' ' + std::to_string(step.path.size()) + ' ' +
            std::to_string(step.bytes.size()) + '\n';
    text += step.path;
    text += step.bytes;
    text += '\n';
  }
  text += kTrailer;
  return text;
}

std::optional<std::vector<Step>> ParseJournal(std::string_view text) {
  if (!text.starts_with(kHeader)) return std::nullopt;
  text.remove_prefix(kHeader.size());
  std::vector<Step> steps;
  while (text != kTrailer) {
    if (text.size() < 2 || text[1] != ' ') return std::nullopt;
    Step step;
    step.kind = static_cast<Step::Kind>(text[0]);
    if (step.kind != Step::Kind::kWrite && step.kind != Step::Kind::kAppend &&
        step.kind != Step::Kind::kRemove) {
      return std::nullopt;
    }
    text.remove_prefix(2);
    const std::optional<int64_t> size_before = TakeNumber(text, ' ');
    const std::optional<int64_t> path_size = size_before ? TakeNumber(text, ' ') : std::nullopt;
    const std::optional<int64_t> bytes_size = path_size ? TakeNumber(text, '\n') : std::nullopt;
    if (!bytes_size) return std::nullopt;
    std::optional<std::string> path = TakeBytes(text, *path_size);
    std::optional<std::string> bytes = path ? TakeBytes(text, *bytes_size) : std::nullopt;
    if (!bytes || path->empty() || !text.starts_with('\n')) return std::nullopt;
    text.remove_prefix(1);
    step.size_before = *size_before;
    step.path = std::move(*path);
    step.bytes = std::move(*bytes);
    steps.push_back(std::move(step));
  }
  return steps;
}

bool FinishJournal(std::string_view name) {
  if (!FileExistsAsSpelled(name)) return false;
  FileLock lock(name);
  const std::optional<std::string> text = ReadFile(name);
  // Another node finished it while this one waited for the lock.
  if (!text) return false;
  // A journal that is not whole was never committed: nothing of it was applied.
  if (const std::optional<std::vector<Step>> steps = ParseJournal(*text)) {
    for (const Step& step : *steps) Apply(step, true);
  }
  RemoveFile(name);
  return true;
}

FlushTogether::FlushTogether(std::string journal, std::vector<std::string> files)
    : journal_(std::move(journal)), lock_(journal_), unwinding_(std::uncaught_exceptions()) {
  // One line a file: "K name" kept, "M name" missing (a rollback removes it).
  std::string list(kKeptHeader);
  for (const std::string& file : files) list += (LinkFile(file, KeptName(file)) ? "K " : "M ") + file + '\n';
  list += kTrailer;
  WriteFileAtomic(journal_, list);
  // The kept names and the list are on the disk before any file of the set changes.
  SyncDirectory(".");
  LeaveUnflushed(files);
}

FlushTogether::~FlushTogether() noexcept(false) {
  if (std::uncaught_exceptions() > unwinding_) {
    LeaveUnflushed({});
    return;
  }
  try {
    FlushLeftUnflushed();
  } catch (const FileError&) {
    LeaveUnflushed({});
    throw;
  }
  LeaveUnflushed({});
  RemoveFile(journal_);
  // Gone for good before any later change builds on the new versions: a list found again
  // after a power cut would undo them. The kept names left behind undo nothing without it.
  SyncDirectory(".");
}

bool RollBackFiles(std::string_view journal) {
  if (!FileExistsAsSpelled(journal)) return false;
  const std::optional<std::string> text = ReadFile(journal);
  if (!text) return false;
  // A list that is not whole was cut short before any file of the set changed.
  if (text->starts_with(kKeptHeader) && text->ends_with(kTrailer)) {
    const std::string_view body = std::string_view(*text).substr(
        kKeptHeader.size(), text->size() - kKeptHeader.size() - kTrailer.size());
    for (const std::string& line : SplitLines(body)) {
      if (line.size() < 3) continue;
      const std::string file = line.substr(2);
      // A kept name already gone was put back by a rollback cut short.
      if (line[0] == 'K') {
        RenameFile(KeptName(file), file);
      } else {
        RemoveFile(file);
      }
    }
    SyncDirectory(".");
  }
  RemoveFile(journal);
  SyncDirectory(".");
  return true;
}

void RemoveKeptVersions(std::string_view journal, const std::vector<std::string>& files) {
  const FileLock lock(journal);
  if (FileExistsAsSpelled(journal)) return;
  for (const std::string& file : files) DiscardFile(KeptName(file));
}

}  // namespace corvanta
