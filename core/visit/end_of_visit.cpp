// Quitting: save, the all-time high score, the top ten, the bulletins for the BBS.
#include "core/records/game_file_names.h"
#include "core/records/game_prompt.h"
#include "core/records/own_record.h"
#include "core/records/value_line.h"
#include "core/visit/game.h"
#include "door/ending/exit_door.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "services/top_ten.h"

namespace corvanta {
namespace {

void RecordAllTimeHighScore(Visit& visit, Money score) {
  visit.Log("     ALLTIME High Score!");
  visit.all_time = {visit.own.Alias, score, visit.Today()};
  ShowText(visit.door, "You have the ^ALLTIME^ High Score!",
           {.fg = 10, .blink = 1, .bell = 1, .row = 2, .centre = 1, .markup = 1});
  WriteFileAtomic(
      game_file::kAllTimeHighScore,
      ValueLine({Quoted(visit.all_time.name), ValueMoney(score), Quoted(visit.all_time.date)}) + "\r\n");
}

// The BBS shows the bulletins from the sysop's paths; a failed copy only reaches the log.
// The copy prints nothing, so the local screen needs no room kept for its output.
void CopyBulletin(Visit& visit, const char* bulletin, const std::string& target) {
  std::string error = CopyFileTo(bulletin, target);
  if (!error.empty()) visit.Log(std::string("     Could not copy ") + bulletin + ": " + error);
}

}  // namespace

void EndOfVisit(Visit& visit) {
  Door& door = visit.door;
  ClearScreen(door);
  const std::string today = visit.Today();
  ChangeOwn(visit, [&](PlayerRecord& r) {
    r.LastPlayed = today;
    return true;
  });
  ShowText(door, "`--` Checking Scores `--`", {.fg = 15, .row = 1, .centre = 1, .markup = 1});
  Money score = Score(visit.own);
  if (score > visit.all_time.score) RecordAllTimeHighScore(visit, score);
  UpdateTopTen(door, visit.own.Alias, ScoreForTopTen(visit.own));
  ShowText(door, "`--` Writing Bulletins `--`", {.fg = 15, .row = 3, .centre = 1, .markup = 1});
  CopyBulletin(visit, game_file::kTopTenAnsiBulletin, visit.settings.ColourBulletinPath);
  CopyBulletin(visit, game_file::kTopTenBulletin, visit.settings.MonoBulletinPath);
  visit.Log("     Game Ended at " + visit.Now() + ".");
  ShowText(door, "Would you like to view the %^TOP TEN^ (Y/N)",
           {.fg = 15, .row = 7, .centre = 1, .markup = 1});
  if (Upper(AskKey(door, 0, 0, 180)) == "Y") ShowFile(door, game_file::kTopTenAnsiBulletin, 1, 1);
  ClearScreen(door);
  ExitDoor(door, "Y");
}

}  // namespace corvanta
