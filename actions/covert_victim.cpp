/*
 * Applies a covert action to two stored records at once, the caller's and the victim's. LoadVictim
 * takes the first copy, and its number and contents identify the victim in the later pair changes.
 * ChargeForFight pays before a fight and CloseOnVictim stores an outcome; on success both replace
 * the copies in memory, so values read from them earlier may be stale.
 */
#include "actions/covert_victim.h"

#include "core/records/own_record.h"
#include "core/records/screen_places.h"
#include "core/records/value_line.h"
#include "door/rendering/output.h"
#include "door/system/file_layer.h"
#include "services/notices.h"
#include "services/top_ten.h"

namespace corvanta {

std::optional<Victim> LoadVictim(int record_number) {
  try {
    return Victim{record_number, LoadPlayerRecord(record_number)};
  } catch (const GameFileError&) {
    return std::nullopt;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

bool CloseOnVictim(Visit& visit, Victim& victim, const CovertChange& change) {
  // Both players may be playing on other nodes: each record is re-read and rewritten under
  // its lock, so that only this action's change is made to what is on disk. The top-ten
  // update comes first and stays inside the locks, so the list gets the score written.
  std::vector<std::string> notice;
  const StoreResult result = ChangeStoredPair(
      OwnIdentity(visit), PlayerIdentity::Of(victim.record_number, victim.record),
      [&](PlayerRecord& own, PlayerRecord& other) {
        // An empty change, as after a retreat, leaves the notice empty but still lets the pair be
        // stored. The lines kept here are read by the last callback.
        if (change) notice = change(own, other);
        return true;
      },
      [&](const PlayerRecord&, const PlayerRecord& other) {
        UpdateTopTen(visit.door, other.Alias, ScoreForTopTen(other));
      },
      [&](const PlayerRecord&, const PlayerRecord&) {
        return notice.empty() ? std::string() : NoticeEntry(visit, notice);
      });
  if (result.outcome == StoreOutcome::kGone) OwnRecordGone(visit);
  visit.own = result.record;
  if (result.outcome != StoreOutcome::kChanged) return false;
  victim.record = result.other;
  return true;
}

FightCharge ChargeForFight(Visit& visit, Victim& victim) {
  const StoreResult result = ChangeStoredPair(
      OwnIdentity(visit), PlayerIdentity::Of(victim.record_number, victim.record),
      [](PlayerRecord& own, PlayerRecord&) {
        // The stored count decides, not the copy in visit: a count of 1 drops to 0 and the next
        // charge is refused.
        if (own.CovertLeft <= 0) return false;
        own.CovertLeft -= 1;
        return true;
      },
      nullptr,
      [&](const PlayerRecord& own, const PlayerRecord&) {
        return NoticeEntry(visit, {"Your THUGS were in a fight with " + own.Alias});
      });
  if (result.outcome == StoreOutcome::kGone) OwnRecordGone(visit);
  // The caller's copy is replaced on a refusal too, the victim's only after a successful charge.
  visit.own = result.record;
  if (result.outcome == StoreOutcome::kOtherGone) return FightCharge::kVictimGone;
  if (result.outcome == StoreOutcome::kRefused) return FightCharge::kNoneLeft;
  victim.record = result.other;
  return FightCharge::kCharged;
}

void VictimSpeaks(Door& door, const Victim& victim, int16_t row) {
  ShowText(door, victim.record.Alias + " says:", {.fg = 15, .row = row, .centre = 1});
  // Adding 1 makes an int, and the braces reject narrowing it to int16_t without the cast.
  ShowText(door, victim.record.Phrase, {.fg = 7, .row = static_cast<int16_t>(row + 1), .centre = 1});
}

void HouseNotFound(Door& door) {
  ShowText(door, "That player's house cannot be found right now.",
           {.fg = 15, .row = kHouseNotFound.row, .centre = 1});
  Delay(door, 2);
}

}  // namespace corvanta
