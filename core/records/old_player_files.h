// The files of the players of an ended generation (see player_generation.h): nobody finds
// them any more, and they are deleted one player at a time under his record's lock.
#pragma once

namespace corvanta {

// Delete every <n>.REC and <n>.MSG above the live players' numbers, then mark the old files
// cleared. Each deletion stands alone, so a clearing cut short is simply started again.
void ClearOldPlayerFiles();
// The same in a detached background process, unless one is at it already.
void StartClearingOldPlayerFiles();

}  // namespace corvanta
