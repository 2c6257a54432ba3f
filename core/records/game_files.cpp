#include "core/records/game_files.h"

#include <cmath>

#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "door/text.h"

namespace corvanta {

namespace {

constexpr const char* kPlayersFile = "players.rec";
constexpr const char* kAliasFile = "palias.rec";
constexpr const char* kRecordNumberFile = "recnum.rec";
constexpr const char* kDirectoryFile = "message.fil";
// One lock for the index files: whoever holds it may give out the next record number.
constexpr const char* kIndexLock = "players";

}  // namespace

std::optional<int> FindPlayerByRealName(const std::string& real_name) {
  ValueReader in = ValueReader::FromFile(kPlayersFile);
  // Names are compared in the form they are stored in (a double quote is kept as an
  // apostrophe), so a caller with a quote in his name still finds his player.
  std::string wanted = Quoted(real_name);
  while (!in.AtEnd()) {
    std::string name = in.Text();
    double number = in.Number();
    // The placeholder line's 0 names no player, whoever is called like it.
    if (Quoted(name) != wanted || number == 0) continue;
    if (number < 1 || number != std::floor(number) || number >= 2147483647.0) {
      throw GameFileError(std::string(kPlayersFile) + ": " + name + " has no record number");
    }
    return static_cast<int>(number);
  }
  return std::nullopt;
}

bool AliasInUse(const std::string& alias) {
  std::optional<std::vector<std::string>> lines;
  try {
    lines = ReadLines(kAliasFile);
  } catch (const FileError& e) {
    throw GameFileError(std::string(kAliasFile) + ": " + e.what());
  }
  if (!lines) throw GameFileError(std::string(kAliasFile) + ": the file is missing");
  std::string wanted = Upper(Trim(alias));
  for (const std::string& line : *lines) {
    if (Upper(line) == wanted) return true;
  }
  return false;
}

int NextRecordNumber() {
  ValueReader in = ValueReader::FromFile(kRecordNumberFile);
  double highest = in.Number();
  // A number that cannot name a record file would give two players one file.
  if (highest < 0 || highest != std::floor(highest) || highest >= 2147483647.0) {
    throw GameFileError(std::string(kRecordNumberFile) + " line 1: not a record number");
  }
  return static_cast<int>(highest) + 1;
}

PlayerRecord NewPlayerRecord(const std::string& alias, const std::string& real_name,
                             const std::string& phrase, const std::string& today, float days, float visits,
                             float covert) {
  PlayerRecord record;
  record.Alias = alias;
  record.LastPlayed = today;
  record.DaysLeft = days;
  record.VisitsPerDay = visits;
  record.RealName = real_name;
  record.Phrase = phrase;
  record.CovertLeft = covert;
  return record;
}

namespace {

// The lines of an index file that do not pass `keep`, removed by one rewrite.
template <typename Keep>
void RemoveIndexLines(const char* file, Keep keep) {
  const std::optional<std::vector<std::string>> lines = ReadLines(file);
  if (!lines) return;
  std::vector<std::string> kept;
  for (const std::string& line : *lines) {
    if (keep(line)) kept.push_back(line);
  }
  if (kept.size() != lines->size()) WriteFileAtomic(file, JoinCrLf(kept));
}

// The record number a value line of players.rec or message.fil names, or 0.
int NumberOnLine(const char* file, const std::string& line) {
  try {
    ValueReader in(file, {line});
    if (in.AtEnd()) return 0;
    in.Text();
    const double number = in.Number();
    return number >= 1 && number < 2147483647.0 && number == std::floor(number) ? static_cast<int>(number)
                                                                                : 0;
  } catch (const GameFileError&) {
    return 0;
  }
}

}  // namespace

void FinishOrUndoCreation() {
  FileLock lock(kIndexLock);
  const int pending = NextRecordNumber();
  std::optional<PlayerRecord> record;
  try {
    record = ReadPlayerRecord(pending);
  } catch (const GameFileError&) {
    // A record that cannot be read is undone all the same; its alias cannot be known.
    record = PlayerRecord{};
  }
  if (!record && !FileExists(MessageFileName(pending))) return;
  // The players.rec line is the last index written: with it, only the count is missing.
  bool listed = false;
  for (const std::string& line : ReadLines(kPlayersFile).value_or(std::vector<std::string>{})) {
    listed = listed || NumberOnLine(kPlayersFile, line) == pending;
  }
  if (listed && record) {
    WriteFileAtomic(kRecordNumberFile, JoinCrLf({ValueNumber(pending)}));
    return;
  }
  // Undone in the reverse order of the creation, the record last, so that an undo cut
  // short is found and finished the same way.
  RemoveIndexLines(kPlayersFile,
                   [&](const std::string& line) { return NumberOnLine(kPlayersFile, line) != pending; });
  RemoveIndexLines(kDirectoryFile,
                   [&](const std::string& line) { return NumberOnLine(kDirectoryFile, line) != pending; });
  if (record && !record->Alias.empty()) {
    const std::string alias = Upper(record->Alias);
    RemoveIndexLines(kAliasFile, [&](const std::string& line) { return Upper(line) != alias; });
  }
  RemoveFile(MessageFileName(pending));
  RemoveFile(RecordFileName(pending));
}

std::optional<int> CreatePlayer(const PlayerRecord& record, const std::string& today) {
  // Several nodes may create players at once: the number is read afresh and every index
  // written under one lock, so each new player gets a number and an alias of his own.
  FileLock lock(kIndexLock);
  FinishOrUndoCreation();
  if (AliasInUse(record.Alias)) return std::nullopt;
  const int n = NextRecordNumber();
  // The player's own files first, then the indexes, players.rec last of them, and the new
  // count last of all: until it is written the player does not exist, and a creation cut
  // short anywhere is finished or undone by the next lookup.
  OpenMessageFile(n, today);
  SavePlayerRecord(n, record);
  AppendToFile(kAliasFile, JoinCrLf({record.Alias}));
  AppendToFile(kDirectoryFile, JoinCrLf({ValueLine({Quoted(record.Alias), ValueNumber(n)})}));
  AppendToFile(kPlayersFile, JoinCrLf({ValueLine({Quoted(record.RealName), ValueNumber(n)})}));
  WriteFileAtomic(kRecordNumberFile, JoinCrLf({ValueNumber(n)}));
  return n;
}

void OpenMessageFile(int record_number, const std::string& today) {
  std::string name = MessageFileName(record_number);
  FileLock lock(name);
  WriteFileAtomic(name, JoinCrLf({"Message file opened on " + today}));
}

}  // namespace corvanta
