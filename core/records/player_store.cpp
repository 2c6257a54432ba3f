#include "core/records/player_store.h"

#include <optional>

#include "core/records/game_file_names.h"
#include "core/records/player_generation.h"
#include "core/records/value_line.h"
#include "door/system/file_journal.h"
#include "door/system/file_layer.h"

namespace corvanta {
namespace {

// The record file as it is now: nothing when it is missing, names another player or is of
// an ended generation.
std::optional<PlayerRecord> ReadOwned(const PlayerIdentity& who) {
  // A reset since: the number may be a new player's, or an ended one's about to go.
  if (who.generation >= 0 && ReadPlayerGeneration().number != who.generation) return std::nullopt;
  std::optional<PlayerRecord> record = ReadPlayerRecord(who.record_number);
  if (!record || record->Alias != who.alias || record->RealName != who.real_name) return std::nullopt;
  return record;
}

// An accepted change that alters nothing costs no write, which lets callers use one simply to read
// the record afresh.
void WriteIfChanged(int record_number, const PlayerRecord& before, const PlayerRecord& after) {
  if (after != before) SavePlayerRecord(record_number, after);
}

}  // namespace

RecordLock::RecordLock(int record_number) : lock_(RecordFileName(record_number)) {
  FinishJournal(game_file::kJournal);
}

StoreResult ChangeStoredRecord(const PlayerIdentity& who, const RecordChange& change) {
  RecordLock lock(who.record_number);
  const std::optional<PlayerRecord> fresh = ReadOwned(who);
  if (!fresh) return {StoreOutcome::kGone, {}, {}};
  PlayerRecord changed = *fresh;
  if (!change(changed)) return {StoreOutcome::kRefused, *fresh, {}};
  WriteIfChanged(who.record_number, *fresh, changed);
  return {StoreOutcome::kChanged, changed, {}};
}

StoreResult ChangeStoredPair(const PlayerIdentity& own, const PlayerIdentity& other, const PairChange& change,
                             const BeforeWrite& before_write, const PairNotice& notice) {
  // One record cannot be both sides: each side's write would undo the other's.
  if (own.record_number == other.record_number) {
    const StoreResult alone = ChangeStoredRecord(own, [](PlayerRecord&) { return true; });
    return {alone.outcome == StoreOutcome::kGone ? StoreOutcome::kGone : StoreOutcome::kOtherGone,
            alone.record,
            {}};
  }
  const bool own_first = own.record_number < other.record_number;
  RecordLock first(own_first ? own.record_number : other.record_number);
  RecordLock second(own_first ? other.record_number : own.record_number);
  const std::optional<PlayerRecord> fresh_own = ReadOwned(own);
  if (!fresh_own) return {StoreOutcome::kGone, {}, {}};
  std::optional<PlayerRecord> fresh_other;
  try {
    fresh_other = ReadOwned(other);
  } catch (const GameFileError&) {
    // The other house is damaged: this caller's visit goes on without it.
  } catch (const FileError&) {
  }
  if (!fresh_other) return {StoreOutcome::kOtherGone, *fresh_own, {}};
  PlayerRecord changed_own = *fresh_own;
  PlayerRecord changed_other = *fresh_other;
  if (!change(changed_own, changed_other)) return {StoreOutcome::kRefused, *fresh_own, *fresh_other};
  if (before_write) before_write(changed_own, changed_other);
  FileJournal journal;
  if (changed_other != *fresh_other) {
    journal.Write(RecordFileName(other.record_number), FormatPlayerRecord(changed_other));
  }
  if (changed_own != *fresh_own)
    journal.Write(RecordFileName(own.record_number), FormatPlayerRecord(changed_own));
  // The message file's own lock too: messages from players are appended under it alone.
  const std::string message_file = MessageFileName(other.record_number);
  FileLock message_lock(message_file);
  if (notice) {
    if (std::string bytes = notice(changed_own, changed_other); !bytes.empty()) {
      journal.Append(message_file, std::move(bytes));
    }
  }
  journal.Commit(game_file::kJournal);
  return {StoreOutcome::kChanged, changed_own, changed_other};
}

}  // namespace corvanta
