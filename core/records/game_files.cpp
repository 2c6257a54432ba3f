#include "core/records/game_file_names.h"
#include "core/records/game_files.h"

#include <cmath>

#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "door/text.h"

namespace corvanta {

namespace {

constexpr const char* kPlayersFile = game_file::kPlayers;
constexpr const char* kAliasFile = game_file::kAliases;
constexpr const char* kRecordNumberFile = game_file::kRecordNumber;
constexpr const char* kDirectoryFile = game_file::kPlayerDirectory;
// One lock for the index files: whoever holds it may give out the next record number.
constexpr const char* kIndexLock = game_file::kIndexLock;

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

std::optional<int> CreatePlayer(const PlayerRecord& record, const std::string& today) {
  // Several nodes may create players at once: the number is read afresh and every index
  // written under one lock, so each new player gets a number and an alias of his own.
  FileLock lock(kIndexLock);
  if (AliasInUse(record.Alias)) return std::nullopt;
  int n = NextRecordNumber();
  WriteFileAtomic(kRecordNumberFile, JoinCrLf({ValueNumber(n)}));
  SavePlayerRecord(n, record);
  AppendToFile(kPlayersFile, JoinCrLf({ValueLine({Quoted(record.RealName), ValueNumber(n)})}));
  AppendToFile(kAliasFile, JoinCrLf({record.Alias}));
  AppendToFile(kDirectoryFile, JoinCrLf({ValueLine({Quoted(record.Alias), ValueNumber(n)})}));
  OpenMessageFile(n, today);
  return n;
}

void OpenMessageFile(int record_number, const std::string& today) {
  std::string name = MessageFileName(record_number);
  FileLock lock(name);
  WriteFileAtomic(name, JoinCrLf({"Message file opened on " + today}));
}

}  // namespace corvanta
