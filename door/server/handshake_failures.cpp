/*
 * Keeps per-address counts of refusals as text lines and derives from them how long an address
 * must wait and which refusals get a log line. UpdateFailureBook parses the file into a book,
 * hands it to the caller's change and writes it back while holding one lock. The changing methods
 * reach their record through Find, which also prunes the book, while BackOffLeft and HasFailed
 * only look. Callers pass the time in, so one visit can use a single reading throughout.
 */
#include "door/server/handshake_failures.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "door/system/file_layer.h"

namespace corvanta {
namespace {

// One whole number field, or nothing.
template <typename Number>
bool ReadNumber(std::string_view field, Number& value) {
  // The whole field must be consumed, so "12x" fails, as does a number too large for its type; a
  // minus sign parses but is then turned down by the range test.
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc() && end == field.data() + field.size() && value >= 0;
}

std::optional<AddressRecord> ParseRecord(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    // A missing blank becomes the line's end, which ends the loop; two blanks in a row give an
    // empty piece that is skipped.
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  if (fields.size() != 5 || fields[0].size() > 64) return std::nullopt;
  AddressRecord r{.address = std::string(fields[0])};
  if (!ReadNumber(fields[1], r.failures) || !ReadNumber(fields[2], r.last_failure) ||
      !ReadNumber(fields[3], r.logged_at) || !ReadNumber(fields[4], r.unlogged)) {
    return std::nullopt;
  }
  return r;
}

// The wait after the nth failure: none for the first few, then doubling up to the cap.
int64_t BackOffAfter(int failures) {
  if (failures < kFreeFailures) return 0;
  // The cap on doublings keeps the shift small however high the count grows. Five failures give 2
  // seconds, six give 4, nine give 32, and ten would give 64 but are held to 60.
  const int doublings = std::min(failures - kFreeFailures, 6);
  return std::min<int64_t>(int64_t{1} << (doublings + 1), kLongestBackOffSeconds);
}

// The last moment the address was heard of in the book.
int64_t LastSeen(const AddressRecord& r) { return std::max(r.last_failure, r.logged_at); }

}  // namespace

FailureBook FailureBook::Parse(std::string_view text) {
  FailureBook book;
  ForEachLine(text, [&](std::string_view line) {
    std::optional<AddressRecord> record = ParseRecord(line);
    const bool known =
        record && std::any_of(book.records_.begin(), book.records_.end(),
                              [&](const AddressRecord& r) { return r.address == record->address; });
    // When an address appears twice, its first line wins.
    if (record && !known) book.records_.push_back(std::move(*record));
    return book.records_.size() < kMostAddresses;
  });
  return book;
}

// Field order must match ParseRecord, and an address must hold no blank, or its line would not
// split into five fields.
std::string FailureBook::Text() const {
  std::string text;
  for (const AddressRecord& r : records_) {
    text += r.address + " " + std::to_string(r.failures) + " " + std::to_string(r.last_failure) + " " +
            std::to_string(r.logged_at) + " " + std::to_string(r.unlogged) + "\n";
  }
  return text;
}

int64_t FailureBook::BackOffLeft(std::string_view address, int64_t now) const {
  for (const AddressRecord& r : records_) {
    if (r.address != address || now - r.last_failure > kForgetSeconds) continue;
    // A clock set back is no reason to wait longer than the back-off itself.
    return std::clamp<int64_t>(r.last_failure + BackOffAfter(r.failures) - now, 0, BackOffAfter(r.failures));
  }
  return 0;
}

// The reference points into the vector, so use it before the next Find, which may erase or move
// records. A new record has zero times and looks the stalest of all until the caller stamps it.
AddressRecord& FailureBook::Find(std::string_view address, int64_t now) {
  // Quiet addresses are forgotten, unless a count still waits for its log line.
  std::erase_if(records_, [&](const AddressRecord& r) {
    return r.address != address && r.unlogged == 0 && now - LastSeen(r) > kForgetSeconds;
  });
  auto found = std::find_if(records_.begin(), records_.end(),
                            [&](const AddressRecord& r) { return r.address == address; });
  if (found != records_.end()) return *found;
  if (records_.size() >= kMostAddresses) {
    // At the cap a record goes even if it still has unlogged refusals.
    records_.erase(std::min_element(records_.begin(), records_.end(),
                                    [](const auto& a, const auto& b) { return LastSeen(a) < LastSeen(b); }));
  }
  return records_.emplace_back(AddressRecord{.address = std::string(address)});
}

void FailureBook::RecordFailure(std::string_view address, int64_t now) {
  AddressRecord& r = Find(address, now);
  // After a long quiet spell counting starts afresh, so this failure becomes the first.
  if (now - r.last_failure > kForgetSeconds) r.failures = 0;
  ++r.failures;
  r.last_failure = now;
}

LogTurn FailureBook::NoteRefusal(std::string_view address, int64_t now) {
  AddressRecord& r = Find(address, now);
  // A clock set back counts as a minute gone, so the log never falls silent for long.
  if (r.logged_at != 0 && now >= r.logged_at && now - r.logged_at < kLogEverySeconds) {
    ++r.unlogged;
    return {};
  }
  // Taken before the fields are reset. Logged at 1000 and refused at 1010 and 1030, an address
  // refused again at 1060 gets a line with also_refused 2 and since 1000.
  const LogTurn turn{.log = true, .also_refused = r.unlogged, .since = r.logged_at};
  r.logged_at = now;
  r.unlogged = 0;
  return turn;
}

bool FailureBook::HasFailed(std::string_view address) const {
  return std::any_of(records_.begin(), records_.end(),
                     [&](const AddressRecord& r) { return r.address == address && r.failures != 0; });
}

bool FailureBook::Forgive(std::string_view address) {
  for (AddressRecord& r : records_) {
    if (r.address == address && r.failures != 0) {
      // Only the count is cleared; the logging fields stay, so an admitted caller does not restart
      // the log interval.
      r.failures = 0;
      return true;
    }
  }
  return false;
}

void UpdateFailureBook(const std::function<bool(FailureBook&)>& change) {
  // Locked before the read, so two visits ending together cannot overwrite each other's change.
  FileLock lock(kFailuresFileName);
  const std::optional<std::string> text = ReadFile(kFailuresFileName);
  FailureBook book = FailureBook::Parse(text.value_or(""));
  if (change(book)) WriteFileAtomic(kFailuresFileName, book.Text());
}

}  // namespace corvanta
