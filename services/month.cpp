// MONTH: the new-month reset that records the month's winner and wipes every player.
#include <optional>
#include <string>

#include "core/records/game_file_names.h"
#include "core/records/game_files.h"
#include "core/records/money.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "services/commands.h"
#include "services/game_calendar.h"
#include "services/month_reset.h"
#include "services/top_ten.h"

namespace corvanta {
namespace {

struct Winner {
  std::string name = "Nobody";
  Money score;
};

// The top entry of the month's list, read as if two placeholder lines were appended, so that
// an empty list yields "Nobody" with 0 as its second line. The list itself is left as it is,
// so that a reset run again finds the same winner.
Winner FindWinner(Visit& visit, const std::string& list) {
  std::string text = list;
  // A list whose last line has no end must not swallow the first placeholder.
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
  text += JoinCrLf({ValueLine({Quoted("Bullshit")}), ValueLine({"0", Quoted("Nobody")})});
  ValueReader in(game_file::kTopTenData, SplitLines(text));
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

void ResetMonth(Visit& visit, float month, bool resuming) {
  {
    // No other node may update the list between reading its winner and deleting it.
    FileLock lock(game_file::kTopTenData);
    const std::optional<std::string> list = ReadFile(game_file::kTopTenData);
    // A reset cut short after the list was deleted has recorded its winner already.
    if (list || !resuming) {
      const Winner winner = FindWinner(visit, list.value_or(""));
      WriteFileAtomic(game_file::kMonthHighScore,
                      JoinCrLf({ValueLine({Quoted(winner.name), ValueMoney(winner.score)})}));
    }
  }
  ResetVisitsToday();
  WipePlayers();
  const int payoff_rate = visit.rng.Below(400) + 800;
  WriteFileAtomic(game_file::kPayoffRate, JoinCrLf({ValueNumber(payoff_rate)}));
  // Last: the month's list starts empty and the month is done. The reset runs as one of the
  // calendar's batches, whose files a crash puts back all together, so the two need no
  // journal of their own. A list there means the winner is still to be recorded, and one
  // made afresh costs every visit a look through the whole directory while the ended
  // players' files are there.
  FileLock lock(game_file::kTopTenData);
  WriteFileAtomic(game_file::kTopTenData, EmptyTopTenList());
  WriteFileAtomic(game_file::kMaintenance, MaintFileText(visit, month));
}

}  // namespace

void RunMonth(Visit& visit, CommandArgs& args) { ResetMonth(visit, args.ArgNumber, false); }

void FinishMonthReset(Visit& visit, float month) {
  visit.rng.Seed(static_cast<uint32_t>(visit.door.NowSeconds()));
  ResetMonth(visit, month, true);
}

}  // namespace corvanta
