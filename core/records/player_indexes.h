// The look-up tables of the three index files (players.rec by logon name, palias.rec by
// alias, message.fil by alias), kept beside them as players.idx, palias.idx and
// message.idx: names no game wildcard (*.rec, *.msg, corv*.bul) matches.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/records/line_index.h"

namespace corvanta {

const LineIndex& RealNameIndex();   // key: the logon name as stored, number: the record
const LineIndex& AliasIndex();      // key: the alias upper-cased
const LineIndex& DirectoryIndex();  // key: the alias upper-cased, number: the record

// One message.fil line: the quoted alias and a record number that can name a file.
struct DirectoryEntry {
  std::string alias;
  int record_number = 0;
};
std::optional<DirectoryEntry> ParseDirectoryLine(std::string_view line);

// Catch the three tables up with their files after a new player's lines were appended; the
// caller holds the index lock. A table that cannot be written is left for the next look-up
// to rebuild: it is derived, and the player is made whole without it.
void RefreshPlayerIndexes();

}  // namespace corvanta
