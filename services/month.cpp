// MONTH: the new-month reset that records the month's winner and wipes every player.
#include <string>

#include "core/records/game_file_names.h"
#include "core/records/money.h"
#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "services/commands.h"
#include "services/game_calendar.h"

namespace corvanta {
namespace {

constexpr const char* kTopTenFile = game_file::kTopTenData;
// The lock that player creation takes around the index files.
constexpr const char* kIndexLock = game_file::kIndexLock;

struct Winner {
  std::string name = "Nobody";
  Money score;
};

// The top entry of the month's list. Two placeholder lines are appended first, so that a
// missing or empty list yields "Nobody" with 0 as its second line.
Winner FindWinner(Visit& visit) {
  std::string tail = JoinCrLf({ValueLine({Quoted("Bullshit")}), ValueLine({"0", Quoted("Nobody")})});
  const std::optional<std::string> before = ReadFile(kTopTenFile);
  // A list whose last line has no end must not swallow the first placeholder.
  if (before && !before->empty() && before->back() != '\n' && before->back() != '\r') tail = "\r\n" + tail;
  AppendToFile(kTopTenFile, tail);

  ValueReader in(kTopTenFile, ReadLines(kTopTenFile).value_or(std::vector<std::string>{}));
  Winner winner;
  try {
    in.PlainLine();  // the bulletin path
    winner.score = in.Currency();
    winner.name = in.Text();
  } catch (const GameFileError& e) {
    // A damaged list must not stop the new month; its winner is unknown.
    visit.Log("     Game file error: " + std::string(e.what()));
    winner = Winner{};
  }
  return winner;
}

// Remove every player and put back the empty indexes with their placeholder lines.
void WipePlayers() {
  FileLock lock(kIndexLock);
  RemoveMatching("*.rec");
  RemoveMatching("*.msg");
  RemoveFile(game_file::kPlayerDirectory);
  WriteFileAtomic(game_file::kRecordNumber, JoinCrLf({ValueNumber(0)}));
  WriteFileAtomic(game_file::kPlayers, JoinCrLf({ValueLine({Quoted("BULLSHIT"), ValueNumber(0)})}));
  WriteFileAtomic(game_file::kAliases, JoinCrLf({"BULLSHIT"}));
}

}  // namespace

void RunMonth(Visit& visit, CommandArgs& args) {
  WriteMaintFile(visit, args.ArgNumber);
  {
    // No other node may update the list between reading its winner and deleting it.
    FileLock lock(kTopTenFile);
    const Winner winner = FindWinner(visit);
    WriteFileAtomic(game_file::kMonthHighScore, JoinCrLf({ValueLine({Quoted(winner.name), ValueMoney(winner.score)})}));
    RemoveFile(kTopTenFile);
  }
  ResetVisitsToday();
  WipePlayers();
  const int payoff_rate = visit.rng.Below(400) + 800;
  WriteFileAtomic(game_file::kPayoffRate, JoinCrLf({ValueNumber(payoff_rate)}));
}

}  // namespace corvanta
