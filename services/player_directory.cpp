#include "services/player_directory.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/records/game_file_names.h"
#include "core/records/game_files.h"
#include "core/records/game_prompt.h"
#include "core/records/player_record.h"
#include "core/records/screen_places.h"
#include "core/records/value_line.h"
#include "core/records/visit_log.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// Creation appends one line per player under the index lock, numbered 1 upward, and the
// new-month reset deletes the file: a directory in step has one line per record number up
// to recnum.rec's, the last one naming that number. Anything else (an empty or NUL-filled
// file, last month's file, lines lost) would send the caller's lookups to "Player Not
// Found!" or, worse, to another player's house.
bool InStep(const std::optional<std::string>& text, int highest) {
  if (!text || text->empty()) return highest == 0;
  if (text->find('\0') != std::string::npos) return false;
  const size_t lines =
      static_cast<size_t>(std::count(text->begin(), text->end(), '\n')) + (text->back() == '\n' ? 0 : 1);
  if (lines != static_cast<size_t>(highest)) return false;
  const std::string_view body = std::string_view(*text).substr(0, text->find_last_not_of("\r\n") + 1);
  const size_t last_start = body.find_last_of('\n');
  const std::optional<DirectoryEntry> last =
      ParseDirectoryLine(body.substr(last_start == std::string_view::npos ? 0 : last_start + 1));
  return last && last->record_number == highest;
}

// The directory written afresh from the players' records, in record order.
std::string RebuildDirectory(int highest) {
  std::string text;
  for (int n = 1; n <= highest; ++n) {
    try {
      if (std::optional<PlayerRecord> record = ReadPlayerRecord(n)) {
        text += JoinCrLf({ValueLine({Quoted(record->Alias), ValueNumber(n)})});
      }
    } catch (const GameFileError&) {
      // A damaged house cannot be named; its owner hears of it at his own login.
    }
  }
  WriteFileAtomic(game_file::kPlayerDirectory, text);
  const std::string line =
      "     Game file error: message.fil was out of step with the players; rebuilt from " +
      std::to_string(highest) + " player records";
  std::fprintf(stderr, "corvant: %s\n", line.c_str() + 5);
  VisitLog(game_file::kVisitLog).Write(line);
  return text;
}

}  // namespace

std::optional<std::string> ReadPlayerDirectory() {
  std::optional<std::string> text = ReadFile(game_file::kPlayerDirectory);
  int highest = 0;
  try {
    highest = NextRecordNumber() - 1;
  } catch (const GameFileError&) {
    // Without the count there is nothing to measure the directory by; the visit's start
    // refuses a game whose recnum.rec is missing or damaged.
    return text;
  }
  if (InStep(text, highest)) return text;
  // A creation on another node may be half-way: under its lock it is finished or undone.
  FileLock lock(game_file::kIndexLock);
  FinishOrUndoCreation();
  text = ReadFile(game_file::kPlayerDirectory);
  highest = NextRecordNumber() - 1;
  if (InStep(text, highest)) return text;
  return RebuildDirectory(highest);
}

void ForEachDirectoryEntry(const std::function<bool(const DirectoryEntry&)>& take) {
  const std::optional<std::string> text = ReadPlayerDirectory();
  if (!text) return;
  ForEachLine(*text, [&take](std::string_view line) {
    const std::optional<DirectoryEntry> entry = ParseDirectoryLine(line);
    return !entry || take(*entry);
  });
}

std::optional<int> FindInDirectoryIndex(const std::string& upper_alias) {
  int highest = 0;
  try {
    highest = NextRecordNumber() - 1;
  } catch (const GameFileError&) {
    return std::nullopt;
  }
  const IndexLookup found = DirectoryIndex().Find(upper_alias);
  // The table answers only for a directory in step with the players, as the full read checks.
  if (!found.usable || found.lines != static_cast<uint64_t>(highest) ||
      (highest > 0 && found.last_number != highest)) {
    return std::nullopt;
  }
  return found.number.value_or(0);
}

std::optional<std::string> AskForPlayer(Door& door, const char* screen) {
  ShowFile(door, screen, 0, 1);
  const std::string answer = Ask(door, {.max_length = 20,
                                        .timeout = kAnswerTimeout,
                                        .answer_fg = 10,
                                        .return_when_full = 1,
                                        .row = kPlayerName.row,
                                        .column = kPlayerName.column,
                                        .echo = 1});
  if (Trim(Upper(answer)) != "LIST") return answer;
  ShowFileByPages(door, game_file::kPlayerList, 0, 1);
  PressEnterPause(door);
  return std::nullopt;
}

}  // namespace corvanta
