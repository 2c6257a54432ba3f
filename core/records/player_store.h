// The one player store. Several nodes play at once, so a record is never a value one
// visit saves whole: every change is made under the record's lock to the record as it is
// on disk at that moment, and written back before the lock is let go.
#pragma once

#include <functional>
#include <string>

#include "core/records/player_record.h"
#include "door/system/file_layer.h"

namespace corvanta {

// A change to a record as it is now. It returns false when its condition no longer holds
// on the fresh copy (the girl is gone, the cash was spent); then nothing is written.
using RecordChange = std::function<bool(PlayerRecord&)>;
// Two records changed together: the caller's own and the other player's.
using PairChange = std::function<bool(PlayerRecord& own, PlayerRecord& other)>;
// Run once both changes are made and before either is written; when it throws (a top-ten
// file that cannot be rewritten), neither record is written.
using BeforeWrite = std::function<void(const PlayerRecord& own, const PlayerRecord& other)>;
// The bytes a pair change appends to the other player's message file (none when empty),
// made from both records as changed.
using PairNotice = std::function<std::string(const PlayerRecord& own, const PlayerRecord& other)>;

// A record's lock, taken as every change of a record takes it: a change to several files
// that was cut short is finished first, so the record is read whole.
class RecordLock {
 public:
  explicit RecordLock(int record_number);

 private:
  FileLock lock_;
};

// Whose record a number names: the alias and logon name it must still carry.
struct PlayerIdentity {
  int record_number = 0;
  std::string alias;
  std::string real_name;
  // The players' generation the record must still be of, or -1 when not asked.
  long generation = -1;
  static PlayerIdentity Of(int record_number, const PlayerRecord& record) {
    return {record_number, record.Alias, record.RealName, -1};
  }
};

enum class StoreOutcome {
  kChanged,    // the change holds (and was written, when it changed anything)
  kRefused,    // the change's condition no longer holds; nothing written
  kGone,       // the record is missing or belongs to another player by now
  kOtherGone,  // the other player's record is missing, damaged or another's by now
};

struct StoreResult {
  StoreOutcome outcome = StoreOutcome::kGone;
  PlayerRecord record;  // the record as it stands now (unchanged when gone)
  PlayerRecord other;   // the other player's, for a pair change
};

// The record of `who` as it is on disk now, changed by `change` and written back, all under
// its lock. A damaged record throws GameFileError.
StoreResult ChangeStoredRecord(const PlayerIdentity& who, const RecordChange& change);
// The same for two records at once, both locks held (taken in record-number order, so that
// two nodes attacking each other at once never wait for each other). Both records and the
// notice are written as one change through the game's journal: after a crash or a failed
// write the next taker of either lock finds all of it or none.
StoreResult ChangeStoredPair(const PlayerIdentity& own, const PlayerIdentity& other, const PairChange& change,
                             const BeforeWrite& before_write = nullptr, const PairNotice& notice = nullptr);

}  // namespace corvanta
