// Fills the game in the current directory (fresh from the utility's reset) with N players, as
// player creation writes them: each player's record and message file through the game's own
// writers, and the index lines in the game's own encodings, appended in one go. The last
// player is the bench's caller VELVET ROSE with thugs for covert actions; the one before him
// (BENCH + letters) is his victim.
//   usage: make_bench_game N
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/records/game_file_names.h"
#include "core/records/game_files.h"
#include "core/records/value_line.h"
#include "door/clock.h"
#include "door/file_layer.h"

namespace corvanta {
namespace {

// A letters-only name part for player n (aliases admit only letters and blanks).
std::string Letters(int n) {
  std::string out;
  for (; n > 0; n /= 26) out.insert(out.begin(), static_cast<char>('A' + n % 26));
  return out;
}

void MakePlayers(int count, const std::string& today) {
  // Each file is flushed as the game flushes it; the directory once at the end.
  DeferDirectorySync batch;
  std::string players, aliases, directory;
  for (int n = 1; n <= count; ++n) {
    const bool caller = n == count;
    const std::string alias = caller ? "VELVET ROSE" : "BENCH " + Letters(n);
    const std::string real_name = caller ? "VELVET ROSE" : "CALLER " + Letters(n);
    // Last played on another day, so every visit starts with the day's full allowances.
    PlayerRecord record = NewPlayerRecord(alias, real_name, "Bench phrase", "01-01-2000", 25, 5, 4);
    if (caller) record.Thugs = 10;
    SavePlayerRecord(n, record);
    OpenMessageFile(n, today);
    players += JoinCrLf({ValueLine({Quoted(real_name), ValueNumber(n)})});
    aliases += JoinCrLf({alias});
    directory += JoinCrLf({ValueLine({Quoted(alias), ValueNumber(n)})});
  }
  AppendToFile(game_file::kPlayers, players);
  AppendToFile(game_file::kAliases, aliases);
  AppendToFile(game_file::kPlayerDirectory, directory);
  WriteFileAtomic(game_file::kRecordNumber, JoinCrLf({ValueNumber(count)}));
}

}  // namespace
}  // namespace corvanta

int main(int argc, char** argv) {
  const int count = argc == 2 ? std::atoi(argv[1]) : 0;
  if (count < 1) {
    std::fprintf(stderr, "usage: make_bench_game N   (N players, N >= 1)\n");
    return 2;
  }
  corvanta::MakePlayers(count, corvanta::DateText(corvanta::SystemClock().Now()));
  std::printf("%d players; the caller VELVET ROSE is record %d\n", count, count);
  return 0;
}
