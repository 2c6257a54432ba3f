/*
 * Reads the player directory one line at a time and asks the caller for another player's alias.
 * ForEachDirectoryEntry loads the file, has each line parsed and hands the valid entries to the
 * callback. AskForPlayer doesn't check the alias against the directory; that look-up is left to
 * its caller.
 */
#include "services/player_directory.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/records/game_file_names.h"
#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "door/input.h"
#include "door/screen_file.h"
#include "door/text.h"

namespace corvanta {
namespace {

// One directory line: the quoted alias and a record number that can name a file.
std::optional<DirectoryEntry> ParseDirectoryLine(std::string_view line) {
  // Lines as the game writes them need no value reader; the number is checked below.
  if (const std::optional<IndexLine> simple = SimpleIndexLine(line); simple && simple->digits.size() < 10) {
    // At most nine digits reach this point, so the value is no more than 999999999 and fits an
    // int.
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
    // Rejects what cannot be a record number, such as 0 or 7.5, and keeps the cast below within
    // the range of int.
    if (number < 1 || number >= 2147483647.0 || number != std::floor(number)) return std::nullopt;
    entry.record_number = static_cast<int>(number);
    return entry;
  } catch (const GameFileError&) {
    return std::nullopt;
  }
}

}  // namespace

void ForEachDirectoryEntry(const std::function<bool(const DirectoryEntry&)>& take) {
  const std::optional<std::string> text = ReadFile(game_file::kPlayerDirectory);
  if (!text) return;
  ForEachLine(*text, [&take](std::string_view line) {
    const std::optional<DirectoryEntry> entry = ParseDirectoryLine(line);
    // A line that does not parse yields true, so a damaged line never ends the walk; only the
    // callback can.
    return !entry || take(*entry);
  });
}

std::optional<std::string> AskForPlayer(Door& door, const char* screen) {
  ShowFile(door, screen, 0, 1);
  const std::string answer = Ask(door, {.max_length = 20,
                                        .timeout = 240,
                                        .answer_fg = 10,
                                        .return_when_full = 1,
                                        .row = kPlayerName.row,
                                        .column = kPlayerName.column,
                                        .echo = 1});
  // Trimming serves this comparison alone: the answer goes back as typed, blanks included, and an
  // empty one is still a value, not nullopt.
  if (Trim(Upper(answer)) != "LIST") return answer;
  ShowFile(door, game_file::kPlayerList, 0, 1);
  PressEnterPause(door);
  return std::nullopt;
}

}  // namespace corvanta
