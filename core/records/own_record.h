// The caller's own record during a visit: `visit.own` is only a view of it, refreshed from
// the store whenever the record is changed and before the status is shown.
#pragma once

#include "core/records/player_store.h"
#include "core/records/visit.h"

namespace corvanta {

// Apply `change` to the own record as it is on disk now and refresh the view. False when
// the change's condition no longer holds. A record that is gone ends the visit.
bool ChangeOwn(Visit& visit, const RecordChange& change);
// Read the own record afresh into the view; a record that is gone ends the visit.
void RefreshOwn(Visit& visit);
// Whose the visit's record is.
PlayerIdentity OwnIdentity(const Visit& visit);
// The own record is missing or another player's by now (a new month began during the
// visit): log it, tell the caller plainly and end the visit without writing anything.
[[noreturn]] void OwnRecordGone(Visit& visit);

}  // namespace corvanta
