#include "core/records/game_files.h"

#include <cmath>

#include "core/records/game_file_names.h"
#include "core/records/player_generation.h"
#include "core/records/player_indexes.h"
#include "core/records/player_store.h"
#include "core/records/value_line.h"
#include "door/system/file_journal.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {

namespace {

// The record number a players.rec entry gives, or 0 for the placeholder; one that names no file
// is a damaged index.
int RecordNumberOf(const std::string& name, double number) {
  if (number == 0) return 0;
  if (number < 1 || number != std::floor(number) || number >= 2147483647.0) {
    throw GameFileError(std::string(game_file::kPlayers) + ": " + name + " has no record number");
  }
  return static_cast<int>(number);
}

// players.rec as the game writes it, one "NAME",number line per player, scanned as bytes:
// the same first match as the value reader finds. Nothing when the file has another layout
// (or is missing), which the value reader then reads.
std::optional<std::optional<int>> FindInIndexLines(const std::string& wanted) {
  std::optional<std::string> text;
  try {
    text = ReadFile(game_file::kPlayers);
  } catch (const FileError&) {
    return std::nullopt;
  }
  if (!text) return std::nullopt;
  const std::string_view name = std::string_view(wanted).substr(1, wanted.size() - 2);
  bool simple = true;
  int found = 0;
  ForEachLine(*text, [&](std::string_view line) {
    const std::optional<IndexLine> entry = SimpleIndexLine(line);
    if (!entry) {
      simple = false;
    } else if (entry->text == name) {
      const double number = entry->digits.size() > 12 ? 1e12 : std::stod(std::string(entry->digits));
      found = RecordNumberOf(std::string(name), number);
    }
    return simple && found == 0;
  });
  if (!simple) return std::nullopt;
  return found == 0 ? std::optional<int>() : std::optional<int>(found);
}

}  // namespace

std::optional<int> FindPlayerByRealName(const std::string& real_name) {
  // Names are compared in the form they are stored in (a double quote is kept as an
  // apostrophe), so a caller with a quote in his name still finds his player.
  const std::string wanted = Quoted(real_name);
  const IndexLookup indexed = RealNameIndex().Find(wanted.substr(1, wanted.size() - 2));
  if (indexed.usable) return indexed.number;
  if (std::optional<std::optional<int>> found = FindInIndexLines(wanted)) return *found;
  ValueReader in = ValueReader::FromFile(game_file::kPlayers);
  while (!in.AtEnd()) {
    std::string name = in.Text();
    double number = in.Number();
    // The placeholder line's 0 names no player, whoever is called like it.
    if (Quoted(name) != wanted) continue;
    if (const int found = RecordNumberOf(name, number)) return found;
  }
  return std::nullopt;
}

bool AliasInUse(const std::string& alias) {
  const std::string wanted = Upper(Trim(alias));
  const IndexLookup indexed = AliasIndex().Find(wanted);
  if (indexed.usable && indexed.stored_exists) return indexed.number.has_value();
  std::optional<std::string> text;
  try {
    text = ReadFile(game_file::kAliases);
  } catch (const FileError& e) {
    throw GameFileError(std::string(game_file::kAliases) + ": " + e.what());
  }
  if (!text) throw GameFileError(std::string(game_file::kAliases) + ": the file is missing");
  bool in_use = false;
  ForEachLine(*text, [&](std::string_view line) {
    in_use = UpperEquals(line, wanted);
    return !in_use;
  });
  return in_use;
}

int NextRecordNumber() {
  ValueReader in = ValueReader::FromFile(game_file::kRecordNumber);
  double highest = in.Number();
  // A number that cannot name a record file would give two players one file.
  if (highest < 0 || highest != std::floor(highest) || highest >= 2147483647.0) {
    throw GameFileError(std::string(game_file::kRecordNumber) + " line 1: not a record number");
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

// Whether message.fil lists `alias` (upper-cased) for a player other than `record_number`.
bool ListedForAnother(const std::string& alias, int record_number) {
  for (const std::string& line :
       ReadLines(game_file::kPlayerDirectory).value_or(std::vector<std::string>{})) {
    try {
      ValueReader in(game_file::kPlayerDirectory, {line});
      if (in.AtEnd() || Upper(in.Text()) != alias) continue;
      if (NumberOnLine(game_file::kPlayerDirectory, line) != record_number) return true;
    } catch (const GameFileError&) {
    }
  }
  return false;
}

}  // namespace

int FinishOrUndoCreation() {
  FileLock lock(game_file::kIndexLock);
  const int pending = NextRecordNumber();
  // Nearly always nothing was cut short: the next player's files are not there at all.
  if (!FileExistsAsSpelled(RecordFileName(pending)) && !FileExistsAsSpelled(MessageFileName(pending))) {
    return pending;
  }
  // They may be an ended month's player's, whose visit may still be saving.
  const RecordLock record_lock(pending);
  std::optional<PlayerRecord> record;
  try {
    record = ReadPlayerRecord(pending);
  } catch (const GameFileError&) {
    // A record that cannot be read is undone all the same; its alias cannot be known.
    record = PlayerRecord{};
  }
  if (!record && !FileExists(MessageFileName(pending))) return pending;
  // The players.rec line is the last index written: with it, only the count is missing.
  bool listed = false;
  for (const std::string& line : ReadLines(game_file::kPlayers).value_or(std::vector<std::string>{})) {
    listed = listed || NumberOnLine(game_file::kPlayers, line) == pending;
  }
  if (listed && record) {
    WriteFileAtomic(game_file::kRecordNumber, JoinCrLf({ValueNumber(pending)}));
    return pending + 1;
  }
  // Undone in the reverse order of the creation, the record last, so that an undo cut
  // short is found and finished the same way.
  RemoveIndexLines(game_file::kPlayers, [&](const std::string& line) {
    return NumberOnLine(game_file::kPlayers, line) != pending;
  });
  RemoveIndexLines(game_file::kPlayerDirectory, [&](const std::string& line) {
    return NumberOnLine(game_file::kPlayerDirectory, line) != pending;
  });
  // A record left from before a reset may carry the alias of a live player: his stays.
  if (record && !record->Alias.empty() && !ListedForAnother(Upper(record->Alias), pending)) {
    const std::string alias = Upper(record->Alias);
    RemoveIndexLines(game_file::kAliases, [&](const std::string& line) { return Upper(line) != alias; });
  }
  RemoveFile(MessageFileName(pending));
  RemoveFile(RecordFileName(pending));
  return pending;
}

std::optional<int> CreatePlayer(const PlayerRecord& record, const std::string& today) {
  // Several nodes may create players at once: the number is read afresh and every index
  // written under one lock, so each new player gets a number and an alias of his own.
  FileLock lock(game_file::kIndexLock);
  const int n = FinishOrUndoCreation();
  if (AliasInUse(record.Alias)) return std::nullopt;
  // The player's own files first, then the indexes, players.rec last of them, and the new
  // count last of all: until it is written the player does not exist, and a creation cut
  // short anywhere is finished or undone by the next lookup.
  OpenMessageFile(n, today);
  SavePlayerRecord(n, record);
  AppendToFile(game_file::kAliases, JoinCrLf({record.Alias}));
  AppendToFile(game_file::kPlayerDirectory, JoinCrLf({ValueLine({Quoted(record.Alias), ValueNumber(n)})}));
  AppendToFile(game_file::kPlayers, JoinCrLf({ValueLine({Quoted(record.RealName), ValueNumber(n)})}));
  WriteFileAtomic(game_file::kRecordNumber, JoinCrLf({ValueNumber(n)}));
  RefreshPlayerIndexes();
  return n;
}

void EmptyPlayerIndexes() {
  // players.rec first: from then on no caller finds a player whose files are about to go.
  WriteFileAtomic(game_file::kPlayers, JoinCrLf({ValueLine({Quoted("BULLSHIT"), ValueNumber(0)})}));
  WriteFileAtomic(game_file::kAliases, JoinCrLf({"BULLSHIT"}));
  WriteFileAtomic(game_file::kRecordNumber, JoinCrLf({ValueNumber(0)}));
  // Empty rather than gone: a name that is missing is looked for through the whole directory,
  // which holds the ended players' files until they are cleared.
  WriteFileAtomic(game_file::kPlayerDirectory, "");
}

void WipePlayers() {
  FileLock lock(game_file::kIndexLock);
  // A change cut short is finished first: applied later, it would write into the new month.
  FinishJournal(game_file::kJournal);
  EmptyPlayerIndexes();
  // Last: until now the visits still playing may save, as nobody else can find them; from
  // now on they cannot, and their files are left for ClearOldPlayerFiles.
  BeginPlayerGeneration();
}

void OpenMessageFile(int record_number, const std::string& today) {
  std::string name = MessageFileName(record_number);
  FileLock lock(name);
  WriteFileAtomic(name, JoinCrLf({"Message file opened on " + today}));
}

}  // namespace corvanta
