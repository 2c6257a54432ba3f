// message.fil: the player directory that maps each alias to its record number.
#pragma once

#include <string>
#include <vector>

namespace corvanta {

struct DirectoryEntry {
  std::string alias;
  int record_number = 0;
};

// The directory's entries in file order; a missing file is an empty directory, and a
// line that holds no alias and record number is passed over.
std::vector<DirectoryEntry> ReadPlayerDirectory();

}  // namespace corvanta
