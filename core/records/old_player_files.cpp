#include "core/records/old_player_files.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/records/game_file_names.h"
#include "core/records/game_files.h"
#include "core/records/player_generation.h"
#include "core/records/player_record.h"
#include "core/records/player_store.h"
#include "door/system/background_task.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// The record number of a player's own file, <n>.REC or <n>.MSG in any case; 0 for others.
int PlayerFileNumber(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == 0 || dot == std::string::npos || dot > 10) return 0;
  for (size_t i = 0; i < dot; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
  }
  const std::string rest = Upper(name.substr(dot));
  const long long number = std::stoll(name.substr(0, dot));
  return (rest == ".REC" || rest == ".MSG") && number <= 2147483647 ? static_cast<int>(number) : 0;
}

// Highest first, each once: away from the numbers the new players take.
std::vector<int> PlayerFileNumbers() {
  std::vector<int> numbers;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    if (const int n = PlayerFileNumber(it->path().filename().string())) numbers.push_back(n);
  }
  if (ec) throw FileError(ErrorCodeFor(ec.value()), ".", "cannot list .: " + ec.message());
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace

void ClearOldPlayerFiles() {
  const PlayerGeneration generation = ReadPlayerGeneration();
  if (!generation.old_files_left) return;
  {
    // The number a new player gets next may hold an ended player's files, or a creation cut
    // short: the creation's own check tells them apart.
    FileLock index(game_file::kIndexLock);
    FinishOrUndoCreation();
  }
  // The deletes reach the disk together at the end; a power cut before leaves the mark, and
  // the clearing is done again.
  {
    DeferDirectorySync batch;
    for (const int n : PlayerFileNumbers()) {
      // A visit of the ended month holding the record finishes its write first, and finds
      // the generation changed at its next one.
      const RecordLock record(n);
      const std::string message_file = MessageFileName(n);
      FileLock message_lock(message_file);
      // Numbers up to the next new player's are this generation's: its creation takes the
      // next one under the index lock, and the finish-or-undo above saw to any left over.
      if (n <= NextRecordNumber()) continue;
      RemoveFile(message_file);
      RemoveFile(RecordFileName(n));
    }
  }
  FileLock index(game_file::kIndexLock);
  MarkOldPlayerFilesCleared(generation.number);
}

void StartClearingOldPlayerFiles() { StartInBackground(game_file::kOldPlayerFilesLock, ClearOldPlayerFiles); }

}  // namespace corvanta
