// The index files and the player creation steps.
#pragma once

#include <optional>
#include <string>

#include "core/records/player_record.h"

namespace corvanta {

// Record number of the first players.rec entry whose name equals `real_name` exactly.
std::optional<int> FindPlayerByRealName(const std::string& real_name);
// palias.rec holds the alias (upper-cased comparison).
bool AliasInUse(const std::string& alias);
// recnum.rec + 1.
int NextRecordNumber();

// A fresh record for a new player.
PlayerRecord NewPlayerRecord(const std::string& alias, const std::string& real_name,
                             const std::string& phrase, const std::string& today, float days, float visits,
                             float covert);

// Write a new player's files under the index lock; returns the record number, or nullopt
// when another node took the alias meanwhile.
std::optional<int> CreatePlayer(const PlayerRecord& record, const std::string& today);
// A player creation cut short (a crash between its writes) is finished when all its indexes
// were written, and undone otherwise, so that a player exists whole or not at all. Returns
// the record number the next new player gets.
int FinishOrUndoCreation();
// The index files of a game without players: the placeholder lines, a count of 0 and an
// empty directory. The caller holds the index lock when other nodes may be playing.
void EmptyPlayerIndexes();
// Every player goes at once: the indexes are emptied, then a new generation begins (see
// player_generation.h), so that no visit still playing saves again. Their files are left
// for ClearOldPlayerFiles. A wipe cut short is finished by running it again.
void WipePlayers();
// Create <n>.MSG anew with its opening line.
void OpenMessageFile(int record_number, const std::string& today);

}  // namespace corvanta
