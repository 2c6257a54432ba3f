// Fills the game in the current directory (fresh from the utility's reset) with N players, as
// player creation writes them: each player's record and message file in the game's own
// formats, and the index lines in the game's own encodings, appended in one go. The game
// flushes every file it writes; a maker of a million players cannot, so it writes them
// plainly and flushes the whole file system once at the end. The look-up tables are built
// last, as the first visit would build them. The last
// player is the bench's caller VELVET ROSE with thugs for covert actions; the one before him
// (BENCH + letters) is his victim.
//   usage: make_bench_game N
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/records/game_file_names.h"
#include "core/records/game_files.h"
#include "core/records/player_indexes.h"
#include "core/records/value_line.h"
#include "door/system/clock.h"
#include "door/system/file_layer.h"
#include "door/text/write_all.h"

namespace corvanta {
namespace {

// A letters-only name part for player n (aliases admit only letters and blanks).
std::string Letters(int n) {
  std::string out;
  for (; n > 0; n /= 26) out.insert(out.begin(), static_cast<char>('A' + n % 26));
  return out;
}

// A new file with `bytes`, not flushed.
void WritePlain(const std::string& name, const std::string& bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 || !WriteAll(fd, bytes) || ::close(fd) != 0) throw std::runtime_error("cannot write " + name);
}

void MakePlayers(int count, const std::string& today) {
  const std::string opened = JoinCrLf({"Message file opened on " + today});
  std::string players, aliases, directory;
  for (int n = 1; n <= count; ++n) {
    const bool caller = n == count;
    const std::string alias = caller ? "VELVET ROSE" : "BENCH " + Letters(n);
    const std::string real_name = caller ? "VELVET ROSE" : "CALLER " + Letters(n);
    // Last played on another day, so every visit starts with the day's full allowances.
    PlayerRecord record = NewPlayerRecord(alias, real_name, "Bench phrase", "01-01-2000", 25, 5, 4);
    if (caller) record.Thugs = 10;
    WritePlain(RecordFileName(n), FormatPlayerRecord(record));
    WritePlain(MessageFileName(n), opened);
    players += JoinCrLf({ValueLine({Quoted(real_name), ValueNumber(n)})});
    aliases += JoinCrLf({alias});
    directory += JoinCrLf({ValueLine({Quoted(alias), ValueNumber(n)})});
  }
  AppendToFile(game_file::kPlayers, players);
  AppendToFile(game_file::kAliases, aliases);
  AppendToFile(game_file::kPlayerDirectory, directory);
  WriteFileAtomic(game_file::kRecordNumber, JoinCrLf({ValueNumber(count)}));
  FileLock lock(game_file::kIndexLock);
  RefreshPlayerIndexes();
  const int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::syncfs(dir) != 0) throw std::runtime_error("cannot flush the game directory");
  ::close(dir);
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
