// message.fil: the player directory that maps each alias to its record number.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "door/door.h"

namespace corvanta {

struct DirectoryEntry {
  std::string alias;
  int record_number = 0;
};

// The directory's entries in file order until `take` returns false; a missing file is an
// empty directory, and a line that holds no alias and record number is passed over. The
// entries are not collected: at 100,000 players that alone costs more than the look-up.
void ForEachDirectoryEntry(const std::function<bool(const DirectoryEntry&)>& take);

// Ask on `screen` for another player's alias (20 characters at row 4, column 17). The word
// LIST, in any case and with blanks around it, shows message.ply instead and gives nothing.
std::optional<std::string> AskForPlayer(Door& door, const char* screen);

}  // namespace corvanta
