// Which month's players the files belong to. A reset starts a new generation at once; the
// files of the players it ended are cleared afterwards by a background step, so no caller
// waits for them. A visit remembers the generation it started in, and every change of its
// record checks it under the record's lock: a visit of an ended month writes nothing.
#pragma once

namespace corvanta {

struct PlayerGeneration {
  long number = 0;              // 0 for a game that never had a reset since it was made
  bool old_files_left = false;  // player files of an ended generation may still be there
};

// players.gen as it is now; a missing file is generation 0 with nothing left to clear. A
// damaged one throws GameFileError.
PlayerGeneration ReadPlayerGeneration();
// A new generation, whose old files are still to be cleared. The caller holds the index lock.
void BeginPlayerGeneration();
// The old files of generation `number` are gone; a newer generation keeps its own mark. The
// caller holds the index lock.
void MarkOldPlayerFilesCleared(long number);

}  // namespace corvanta
