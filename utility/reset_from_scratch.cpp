#include <filesystem>

#include "core/records/condom_prices.h"
#include "core/records/game_file_names.h"
#include "core/records/game_files.h"
#include "core/records/old_player_files.h"
#include "core/records/value_line.h"
#include "door/system/file_journal.h"
#include "door/system/file_layer.h"
#include "utility/utility_options.h"

namespace corvanta {
namespace {

std::string MaintText(const ClockTime& day, int month) {
  return JoinCrLf({Quoted(DateText(day)), ValueNumber(month)});
}

}  // namespace

void ResetFromScratch(UtilityContext& context) {
  UtilityConsole& console = context.console;
  const ClockTime now = context.clock.Now();
  // Found before any lock is taken: no directory is read while other nodes wait on one.
  const std::filesystem::path log = ResolvePath(game_file::kVisitLog);
  // No visit starts its day's maintenance meanwhile: it waits, then finds the game reset.
  FileLock calendar(game_file::kMaintenance);

  console.ClearScreen();
  console.Colour(7, 0);
  console.Line("NOTE: This does not reset the ALLTIME HIGH SCORE!");
  console.Line("Resetting dates.....");
  // The reset begins as one change: the month's winner and its list go, and maint.dat says
  // that last month is still to be reset. From then on a reset cut short is finished by
  // the next visit as a new month's reset is, with nothing left of the old month.
  FileJournal begin;
  begin.Write(game_file::kMaintenance, MaintText(now, now.month == 1 ? 12 : now.month - 1));
  begin.Write(game_file::kMonthHighScore, JoinCrLf({ValueLine({Quoted("Nobody"), ValueNumber(0)})}));
  begin.Remove(game_file::kTopTenData);
  begin.Commit(game_file::kJournal);
  WriteFileAtomic(game_file::kVisitsToday, JoinCrLf({"JANE DOE"}));

  console.Line("Resetting player records.....");
  WipePlayers();
  // The payoff rate of the new month: 800 to 1199.
  WriteFileAtomic(game_file::kPayoffRate, JoinCrLf({ValueNumber(800 + context.rng.Below(400))}));
  // The reset counts as today's maintenance, so the condom shop needs today's prices too.
  WriteCondomPrices(context.rng);

  console.Line("Deleting old bulletin data.....");
  RemoveMatching("corv*.bul");
  console.Line("Deleting the LOG file.....");
  // Emptied, not deleted: a visit still playing goes on writing to the same file.
  std::error_code ec;
  std::filesystem::resize_file(log, 0, ec);
  // Last: only now is the reset done.
  WriteFileAtomic(game_file::kMaintenance, MaintText(now, now.month));
  StartClearingOldPlayerFiles();

  console.AskEnter("PRESS [ENTER] TO CONTINUE");
}

}  // namespace corvanta
