// message.fil: the player directory that maps each alias to its record number.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/records/player_indexes.h"
#include "door/door.h"

namespace corvanta {

// message.fil whole (nothing when it is missing), rebuilt from the players' records first
// when it is out of step with recnum.rec. The check costs a count of lines of a file read
// whole anyway; the rebuild runs only on damage.
std::optional<std::string> ReadPlayerDirectory();
// The directory's entries in file order until `take` returns false; a missing file is an
// empty directory, and a line that holds no alias and record number is passed over. The
// entries are not collected: at 100,000 players that alone costs more than the look-up.
void ForEachDirectoryEntry(const std::function<bool(const DirectoryEntry&)>& take);

// The record number of the first directory entry with the alias (upper-cased), 0 when there
// is none, from the directory's table; nothing when only a full read can tell.
std::optional<int> FindInDirectoryIndex(const std::string& upper_alias);

// Ask on `screen` for another player's alias (20 characters at row 4, column 17). The word
// LIST, in any case and with blanks around it, shows message.ply instead and gives nothing.
std::optional<std::string> AskForPlayer(Door& door, const char* screen);

// Bring message.ply in step with the directory: the aliases of players who joined since are
// appended, and the list is written afresh only when the directory was replaced (a new
// month, a rebuild) or the list was changed by another hand. The caller holds the index lock.
void KeepPlayerListInStep();

}  // namespace corvanta
