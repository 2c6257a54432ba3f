#include "core/records/player_indexes.h"

#include <charconv>
#include <cmath>

#include "core/records/game_file_names.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// A players.rec line as the game writes it; the placeholder's 0 names no player, and any
// other layout is left to the file's own reader (which also reports a damaged number).
LineEntry RealNameLine(std::string_view line) {
  const std::optional<IndexLine> simple = SimpleIndexLine(line);
  if (!simple || simple->digits.size() > 9) return {LineEntry::kUnreadable, "", 0};
  int number = 0;
  std::from_chars(simple->digits.data(), simple->digits.data() + simple->digits.size(), number);
  if (number == 0) return {LineEntry::kSkip, "", 0};
  return {LineEntry::kEntry, std::string(simple->text), number};
}

// A palias.rec line is an alias whatever it holds, compared upper-cased.
LineEntry AliasLine(std::string_view line) { return {LineEntry::kEntry, Upper(std::string(line)), 0}; }

// A message.fil line that names no player is passed over, as the directory's reader does; a
// NUL (a block a power cut lost) makes the directory out of step, which its reader mends.
LineEntry DirectoryLine(std::string_view line) {
  if (line.find('\0') != std::string_view::npos) return {LineEntry::kUnreadable, "", 0};
  const std::optional<DirectoryEntry> entry = ParseDirectoryLine(line);
  if (!entry) return {LineEntry::kSkip, "", 0};
  return {LineEntry::kEntry, Upper(entry->alias), entry->record_number};
}

}  // namespace

const LineIndex& RealNameIndex() {
  static const LineIndex index(game_file::kPlayers, "players.idx", RealNameLine);
  return index;
}

const LineIndex& AliasIndex() {
  static const LineIndex index(game_file::kAliases, "palias.idx", AliasLine);
  return index;
}

const LineIndex& DirectoryIndex() {
  static const LineIndex index(game_file::kPlayerDirectory, "message.idx", DirectoryLine);
  return index;
}

std::optional<DirectoryEntry> ParseDirectoryLine(std::string_view line) {
  // Lines as the game writes them need no value reader; the number is checked below.
  if (const std::optional<IndexLine> simple = SimpleIndexLine(line); simple && simple->digits.size() < 10) {
    int number = 0;
    std::from_chars(simple->digits.data(), simple->digits.data() + simple->digits.size(), number);
    if (number < 1) return std::nullopt;
    return DirectoryEntry{std::string(simple->text), number};
  }
  ValueReader in(game_file::kPlayerDirectory, {std::string(line)});
  if (in.AtEnd()) return std::nullopt;
  try {
    DirectoryEntry entry;
    entry.alias = in.Text();
    const double number = in.Number();
    if (number < 1 || number >= 2147483647.0 || number != std::floor(number)) return std::nullopt;
    entry.record_number = static_cast<int>(number);
    return entry;
  } catch (const GameFileError&) {
    return std::nullopt;
  }
}

void RefreshPlayerIndexes() {
  for (const LineIndex* index : {&RealNameIndex(), &AliasIndex(), &DirectoryIndex()}) {
    try {
      index->Refresh();
    } catch (const FileError&) {
    }
  }
}

}  // namespace corvanta
