// Login: find the caller's player, refresh the day's allowances, or create a new player.
#include "core/game.h"
#include "core/game_errors.h"
#include "core/records/game_files.h"
#include "core/records/game_prompt.h"
#include "core/records/screen_places.h"
#include "core/records/value_line.h"
#include "door/exit_door.h"
#include "door/file_layer.h"
#include "door/output.h"
#include "door/screen_file.h"
#include "door/text.h"
#include "services/do_command.h"

namespace corvanta {
namespace {

// Ties the caller to a player record and leaves it in visit.own, with its number in
// visit.record_number. Login looks the caller up by real name and goes on to ExistingPlayer or
// NewPlayer. Both set the exit hook that saves visit.own, but only once the record and its number
// are in place. AskPhrase writes straight into visit.own, so the code that builds a new record has
// to carry the phrase across.
void RebuildPlayerList(Visit& visit) {
  CommandArgs args{.ArgWord = "PLAYERLIST"};
  DoCommand(visit, args);
}

// Once the player exists, every way the visit ends keeps what he has done.
void SaveOnEveryExit(Visit& visit) {
  // The hook holds a reference, so it saves the record as it stands at the exit, not as it is now.
  // A failed save is logged and not thrown, so the exit can go on.
  visit.door.before_exit = [&visit] {
    try {
      SavePlayerRecord(visit.record_number, visit.own);
    } catch (const std::exception& e) {
      visit.Log(std::string("     Could not save the player: ") + e.what());
    }
  };
}

void LoadOwnRecord(Visit& visit) {
  try {
    visit.own = LoadPlayerRecord(visit.record_number);
  } catch (const GameFileError& e) {
    GameNotReady(visit, 62, kLocationPlayerFiles, e.what());
  }
}

void RefillForToday(Visit& visit) {
  std::string today = visit.Today();
  // Any other date refills, even an earlier one; a second login on the same day keeps what is
  // left. Allowances are replaced, not added: 3 days left over with GameDays at 25 gives 25, not
  // 28.
  if (visit.own.LastPlayed == today) return;
  visit.own.DaysLeft = visit.settings.GameDays;
  visit.own.CovertLeft = visit.settings.CovertActions;
  visit.own.LastPlayed = today;
}

// The player chose to start over: same alias and number, everything else afresh.
void RecreatePlayer(Visit& visit) {
  // Asked first, because the new record takes its phrase from visit.own. Alias and VisitsPerDay
  // are read from the old record too, so visit.own may be replaced only after that.
  AskPhrase(visit);
  PlayerRecord fresh =
      NewPlayerRecord(visit.own.Alias, visit.door.state.UserName, visit.own.Phrase, visit.Today(),
                      visit.settings.GameDays, visit.own.VisitsPerDay, visit.settings.CovertActions);
  visit.own = fresh;
  SavePlayerRecord(visit.record_number, visit.own);
  OpenMessageFile(visit.record_number, visit.Today());
}

void ExistingPlayer(Visit& visit) {
  LoadOwnRecord(visit);
  RebuildPlayerList(visit);
  visit.Log("     Opened Player Record.");
  RefillForToday(visit);
  // Set after the load, since an earlier exit would write an unloaded record over the player's,
  // and before the phrase prompts, so an exit there keeps the refill.
  SaveOnEveryExit(visit);
  // RecreatePlayer asks for the phrase itself, so the test for NOTHING applies only when no
  // restart is due.
  if (Upper(visit.own.RestartFlag) == "Y") {
    RecreatePlayer(visit);
  } else if (Upper(visit.own.Phrase) == "NOTHING") {
    AskPhrase(visit);
  }
}

void ShowNameInUse(Door& door) {
  ShowText(door, "Name Already In Use!!",
           {.fg = 15, .blink = 1, .bell = 1, .row = kNameInUse.row, .centre = 1});
  Delay(door, 4);
  ClearToEndOfLine(door, kNameInUse.row, kNameInUse.column);
}

// The alias prompt, asked until an alias is accepted.
std::string AskAlias(Visit& visit) {
  Door& door = visit.door;
  for (;;) {
    ClearToEndOfLine(door, kAliasAnswer.row, kAliasAnswer.column);
    std::string answer = Ask(door, {.max_length = 20,
                                    .timeout = 240,
                                    .answer_fg = 15,
                                    .return_when_full = 1,
                                    .row = kAliasAnswer.row,
                                    .column = kAliasAnswer.column,
                                    .echo = 1});
    if (Upper(answer) == "LIST") continue;
    CommandArgs check{.ArgWord = "CHECKNAME", .ArgText = Upper(answer)};
    DoCommand(visit, check);
    if (check.ArgWord == "BAD") continue;
    // The name check sees the untrimmed answer, while the look-up and the new record use the
    // trimmed one: " velvet rose " becomes "VELVET ROSE".
    std::string alias = Trim(Upper(answer));
    if (AliasInUse(alias)) {
      ShowNameInUse(door);
      continue;
    }
    return alias;
  }
}

void NewPlayer(Visit& visit) {
  Door& door = visit.door;
  visit.Log("     New Player.");
  ShowFile(door, "corv0003.dat", 0, 1);
  // Only N turns the house down; any other key goes on. The save hook is not set yet, so leaving
  // here writes no player record.
  if (Upper(AskKey(door, kNewPlayerKey.row, kNewPlayerKey.column, 180)) == "N") {
    ClearScreen(door);
    visit.LogEnd("the caller opened no house");
    ExitDoor(door, "Y");
  }
  // Kept outside the loop because visit.own is rebuilt on every round. A caller who loses his
  // alias to another node picks a new one without typing the phrase again.
  std::string phrase;
  bool phrase_asked = false;
  for (;;) {
    ShowFile(door, "corv0010.dat", 0, 0);
    std::string alias = AskAlias(visit);
    visit.Log("     ALIAS: " + alias);
    if (!phrase_asked) {
      AskPhrase(visit);
      phrase = visit.own.Phrase;
      phrase_asked = true;
    }
    visit.own = NewPlayerRecord(alias, door.state.UserName, phrase, visit.Today(), visit.settings.GameDays,
                                visit.settings.VisitsPerDay, visit.settings.CovertActions);
    // Another node may have taken the alias while this caller typed his phrase.
    std::optional<int> number = CreatePlayer(visit.own, visit.Today());
    if (number) {
      // Set only when CreatePlayer returned a number; the save hook below depends on it.
      visit.record_number = *number;
      break;
    }
    ShowFile(door, "corv0003.dat", 0, 1);
    ShowNameInUse(door);
  }
  SaveOnEveryExit(visit);
  RebuildPlayerList(visit);
  ClearScreen(door);
}

}  // namespace

// Stores the answer in visit.own as typed and leaves saving to the exit hook or the calling code.
void AskPhrase(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0040.dat", 0, 1);
  visit.own.Phrase = Ask(door, {.max_length = 50,
                                .timeout = 240,
                                .answer_fg = 7,
                                .return_when_full = 1,
                                .row = kPhraseAnswer.row,
                                .column = kPhraseAnswer.column,
                                .echo = 1});
  ShowText(door, "You may always change the ^PHRASE^ by hitting '`A`' at the |MAIN MENU|!",
           {.fg = 15, .row = kPhraseNote.row, .centre = 1, .markup = 1});
  PressEnterPause(door);
}

void Login(Visit& visit) {
  ClearScreen(visit.door);
  // Stays empty when no player has this real name, which leads to NewPlayer. The alias plays no
  // part in finding a returning caller.
  std::optional<int> found;
  try {
    found = FindPlayerByRealName(visit.door.state.UserName);
  } catch (const GameFileError& e) {
    GameNotReady(visit, 62, kLocationPlayerFiles, e.what());
  }
  if (found) {
    visit.record_number = *found;
    ExistingPlayer(visit);
  } else {
    NewPlayer(visit);
  }
}

}  // namespace corvanta
