#include "core/records/game_file_names.h"
#include "services/player_directory.h"

#include <cmath>
#include <optional>

#include "core/records/game_prompt.h"
#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "door/input.h"
#include "door/screen_file.h"
#include "door/text.h"

namespace corvanta {
namespace {

constexpr const char* kDirectoryFile = game_file::kPlayerDirectory;

// One directory line: the quoted alias and a record number that can name a file.
std::optional<DirectoryEntry> ParseDirectoryLine(const std::string& line) {
  ValueReader in(kDirectoryFile, {line});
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

}  // namespace

std::vector<DirectoryEntry> ReadPlayerDirectory() {
  std::vector<DirectoryEntry> entries;
  for (const std::string& line : ReadLines(kDirectoryFile).value_or(std::vector<std::string>{})) {
    if (std::optional<DirectoryEntry> entry = ParseDirectoryLine(line)) entries.push_back(*entry);
  }
  return entries;
}

std::optional<std::string> AskForPlayer(Door& door, const char* screen) {
  ShowFile(door, screen, 0, 1);
  const std::string answer = Ask(door, {.max_length = 20,
                                        .timeout = 240,
                                        .answer_fg = 10,
                                        .return_when_full = 1,
                                        .row = 4,
                                        .column = 17,
                                        .echo = 1});
  if (Trim(Upper(answer)) != "LIST") return answer;
  ShowFile(door, game_file::kPlayerList, 0, 1);
  PressEnterPause(door);
  return std::nullopt;
}

}  // namespace corvanta
