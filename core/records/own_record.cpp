/*
 * Changes to the visit's record go through ChangeOwn, which names the expected owner, lets the
 * store apply the change and copies the result back into visit.own.
 */
#include "core/records/own_record.h"

#include "door/ending/exit_door.h"
#include "door/rendering/output.h"

namespace corvanta {

PlayerIdentity OwnIdentity(const Visit& visit) {
  PlayerIdentity who = PlayerIdentity::Of(visit.record_number, visit.own);
  // Taken from the visit, not read from disk now, so a reset during the visit makes the identities
  // differ.
  who.generation = visit.player_generation;
  return who;
}

bool ChangeOwn(Visit& visit, const RecordChange& change) {
  const StoreResult result = ChangeStoredRecord(OwnIdentity(visit), change);
  // This call does not return, so visit.own keeps its last contents, whose Alias the log line
  // needs.
  if (result.outcome == StoreOutcome::kGone) OwnRecordGone(visit);
  visit.own = result.record;
  return result.outcome == StoreOutcome::kChanged;
}

void RefreshOwn(Visit& visit) {
  ChangeOwn(visit, [](PlayerRecord&) { return true; });
}

void OwnRecordGone(Visit& visit) {
  visit.Log("     " + RecordFileName(visit.record_number) + " no longer holds " + visit.own.Alias +
            "; nothing saved.");
  Door& door = visit.door;
  ClearScreen(door);
  ShowText(door, "Your house is gone: the game has been reset. Please call again.",
           {.fg = 15, .row = 10, .centre = 1});
  Delay(door, 3);
  ExitDoor(door, "Y");
}

}  // namespace corvanta
