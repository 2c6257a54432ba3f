#include "core/records/condom_prices.h"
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
  WriteFileAtomic("maint.dat", JoinCrLf({Quoted(DateText(now)), ValueNumber(now.month)}));
  RemoveFile("message.fil");
  WriteFileAtomic("today.dat", JoinCrLf({"JANE DOE"}));

  console.Line("Resetting player records.....");
  WriteFileAtomic("recnum.rec", JoinCrLf({ValueNumber(0)}));
  WriteFileAtomic("palias.rec", JoinCrLf({"BULLSHIT"}));
  WriteFileAtomic("PLAYERS.Rec", JoinCrLf({ValueLine({Quoted("BULLSHIT"), ValueNumber(0)})}));
  // The payoff rate of the new month: 800 to 1199.
  WriteFileAtomic("payoff.dat", JoinCrLf({ValueNumber(800 + context.rng.Below(400))}));
  // The reset counts as today's maintenance, so the condom shop needs today's prices too.
  WriteCondomPrices(context.rng);

  console.Line("Deleting old bulletin data.....");
  RemoveMatching("corv*.bul");
  console.Line("Deleting the LOG file.....");
  RemoveFile("corvant.log");
  WriteFileAtomic("corvant.mon", JoinCrLf({ValueLine({Quoted("Nobody"), ValueNumber(0)})}));

  console.AskEnter("PRESS [ENTER] TO CONTINUE");
}

}  // namespace corvanta
