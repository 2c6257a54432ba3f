#include "core/records/condom_prices.h"
#include "core/records/game_file_names.h"
#include "core/records/game_files.h"
#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "utility/utility_options.h"

namespace corvanta {

void ResetFromScratch(UtilityContext& context) {
  UtilityConsole& console = context.console;
  const ClockTime now = context.clock.Now();

  console.ClearScreen();
  console.Colour(7, 0);
  console.Line("NOTE: This does not reset the ALLTIME HIGH SCORE!");
  // Every record and message file, the index files among them.
  RemoveMatching("*.rec");
  RemoveMatching("*.msg");

  console.Line("Resetting dates.....");
  WriteFileAtomic(game_file::kMaintenance, JoinCrLf({Quoted(DateText(now)), ValueNumber(now.month)}));
  WriteFileAtomic(game_file::kVisitsToday, JoinCrLf({"JANE DOE"}));

  console.Line("Resetting player records.....");
  EmptyPlayerIndexes();
  // The payoff rate of the new month: 800 to 1199.
  WriteFileAtomic(game_file::kPayoffRate, JoinCrLf({ValueNumber(800 + context.rng.Below(400))}));
  // The reset counts as today's maintenance, so the condom shop needs today's prices too.
  WriteCondomPrices(context.rng);

  console.Line("Deleting old bulletin data.....");
  RemoveMatching("corv*.bul");
  console.Line("Deleting the LOG file.....");
  RemoveFile(game_file::kVisitLog);
  WriteFileAtomic(game_file::kMonthHighScore, JoinCrLf({ValueLine({Quoted("Nobody"), ValueNumber(0)})}));

  console.AskEnter("PRESS [ENTER] TO CONTINUE");
}

}  // namespace corvanta
