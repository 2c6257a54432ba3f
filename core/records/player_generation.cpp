/*
 * Keeps the generation number and the old-files mark as two lines of one file. Both updates read
 * it and then replace it whole, so the index lock must span both steps.
 */
#include "core/records/player_generation.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/records/game_file_names.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"

namespace corvanta {
namespace {

void WriteGeneration(const PlayerGeneration& generation) {
  WriteFileAtomic(game_file::kPlayerGeneration, JoinCrLf({ValueNumber(static_cast<double>(generation.number)),
                                                          ValueNumber(generation.old_files_left ? 1 : 0)}));
}

}  // namespace

PlayerGeneration ReadPlayerGeneration() {
  std::optional<std::string> text;
  try {
    text = ReadFile(game_file::kPlayerGeneration);
  } catch (const FileError& e) {
    // A failed read must not pass for a missing file, which would count as generation 0.
    throw GameFileError(std::string(game_file::kPlayerGeneration) + ": " + e.what());
  }
  if (!text) return {};
  ValueReader in(game_file::kPlayerGeneration, SplitLines(*text));
  const double number = in.Number();
  const double left = in.Number();
  // A count that no reset could have made would let an ended month's visit write again.
  if (number < 0 || number != std::floor(number) || number > 1e15 || (left != 0 && left != 1)) {
    throw GameFileError(std::string(game_file::kPlayerGeneration) + ": not a generation");
  }
  return {static_cast<long>(number), left == 1};
}

// With no file yet the first reset writes 1 and a set mark; a damaged file throws before anything
// is written.
void BeginPlayerGeneration() { WriteGeneration({ReadPlayerGeneration().number + 1, true}); }

void MarkOldPlayerFilesCleared(long number) {
  // A clearing begun for generation 4 that ends after a reset wrote 5 changes nothing, so the mark
  // of 5 stays set.
  if (ReadPlayerGeneration().number == number) WriteGeneration({number, false});
}

}  // namespace corvanta
