// Login: find the caller's player, refresh the day's allowances, or create a new player.
#include "core/records/game_files.h"
#include "core/records/game_prompt.h"
#include "core/records/own_record.h"
#include "core/records/screen_places.h"
#include "core/records/value_line.h"
#include "core/visit/game.h"
#include "core/visit/game_errors.h"
#include "door/ending/exit_door.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "services/do_command.h"

namespace corvanta {
namespace {

void RebuildPlayerList(Visit& visit) {
  CommandArgs args{.ArgWord = "PLAYERLIST"};
  DoCommand(visit, args);
}

void LoadOwnRecord(Visit& visit) {
  try {
    visit.own = LoadPlayerRecord(visit.record_number);
  } catch (const GameFileError& e) {
    GameNotReady(visit, 62, kLocationPlayerFiles, e.what());
  }
}

// The first visit of a day refills the allowances; written at once, so that a second
// visit the same day, on this node or another, finds them spent as they are.
void RefillForToday(Visit& visit) {
  const std::string today = visit.Today();
  ChangeOwn(visit, [&](PlayerRecord& r) {
    if (r.LastPlayed == today) return false;
    r.DaysLeft = visit.settings.GameDays;
    r.CovertLeft = visit.settings.CovertActions;
    r.LastPlayed = today;
    return true;
  });
}

// The player chose to start over: same alias and number, everything else afresh.
void RecreatePlayer(Visit& visit) {
  const std::string phrase = AskPhraseText(visit);
  const std::string today = visit.Today();
  // Another visit of the same caller may have rebuilt the house meanwhile.
  const bool rebuilt = ChangeOwn(visit, [&](PlayerRecord& r) {
    if (Upper(r.RestartFlag) != "Y") return false;
    PlayerRecord fresh =
        NewPlayerRecord(r.Alias, visit.door.state.UserName, phrase, today, visit.settings.GameDays,
                        r.VisitsPerDay, visit.settings.CovertActions);
    r = fresh;
    return true;
  });
  if (rebuilt) OpenMessageFile(visit.record_number, today);
  ConfirmPhrase(visit.door);
}

void ExistingPlayer(Visit& visit) {
  LoadOwnRecord(visit);
  RebuildPlayerList(visit);
  visit.Log("     Opened Player Record.");
  RefillForToday(visit);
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
                                    .timeout = kAnswerTimeout,
                                    .answer_fg = 15,
                                    .return_when_full = 1,
                                    .row = kAliasAnswer.row,
                                    .column = kAliasAnswer.column,
                                    .echo = 1});
    if (Upper(answer) == "LIST") continue;
    CommandArgs check{.ArgWord = "CHECKNAME", .ArgText = Upper(answer)};
    DoCommand(visit, check);
    if (check.ArgWord == "BAD") continue;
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
  if (Upper(AskKey(door, kNewPlayerKey.row, kNewPlayerKey.column, 180)) == "N") {
    ClearScreen(door);
    visit.LogEnd("the caller opened no house");
    ExitDoor(door, "Y");
  }
  std::string phrase;
  bool phrase_asked = false;
  for (;;) {
    ShowFile(door, "corv0010.dat", 0, 0);
    std::string alias = AskAlias(visit);
    visit.Log("     ALIAS: " + alias);
    if (!phrase_asked) {
      // The player does not exist yet: the phrase is written with the whole new record.
      phrase = AskPhraseText(visit);
      ConfirmPhrase(door);
      phrase_asked = true;
    }
    visit.own = NewPlayerRecord(alias, door.state.UserName, phrase, visit.Today(), visit.settings.GameDays,
                                visit.settings.VisitsPerDay, visit.settings.CovertActions);
    // Another node may have taken the alias while this caller typed his phrase.
    std::optional<int> number = CreatePlayer(visit.own, visit.Today());
    if (number) {
      visit.record_number = *number;
      break;
    }
    ShowFile(door, "corv0003.dat", 0, 1);
    ShowNameInUse(door);
  }
  RebuildPlayerList(visit);
  ClearScreen(door);
}

}  // namespace

std::string AskPhraseText(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0040.dat", 0, 1);
  return Ask(door, {.max_length = 50,
                    .timeout = kAnswerTimeout,
                    .answer_fg = 7,
                    .return_when_full = 1,
                    .row = kPhraseAnswer.row,
                    .column = kPhraseAnswer.column,
                    .echo = 1});
}

void ConfirmPhrase(Door& door) {
  ShowText(door, "You may always change the ^PHRASE^ by hitting '`A`' at the |MAIN MENU|!",
           {.fg = 15, .row = kPhraseNote.row, .centre = 1, .markup = 1});
  PressEnterPause(door);
}

void AskPhrase(Visit& visit) {
  const std::string phrase = AskPhraseText(visit);
  // Written before the pause, so a caller who hangs up there keeps what he typed.
  ChangeOwn(visit, [&](PlayerRecord& r) {
    r.Phrase = phrase;
    return true;
  });
  ConfirmPhrase(visit.door);
}

void Login(Visit& visit) {
  ClearScreen(visit.door);
  std::optional<int> found;
  try {
    FinishOrUndoCreation();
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
