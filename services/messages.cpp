// MESSAGE, the message menu (read, enter and kill messages), and PLAYERLIST.
#include "core/records/game_file_names.h"
#include "core/records/game_prompt.h"
#include "core/records/player_record.h"
#include "core/records/screen_places.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "services/commands.h"
#include "services/notices.h"
#include "services/player_directory.h"

namespace corvanta {
namespace {

constexpr const char* kMenuScreen = "corv0004.dat";
constexpr const char* kRecipientScreen = "corv0013.dat";
constexpr const char* kTypingScreen = "corv0014.dat";

// Empty the caller's own file down to the line that says when it was killed.
void KillMessages(Visit& visit, const std::string& own_file) {
  Door& door = visit.door;
  {
    FileLock lock(own_file);
    WriteFileAtomic(own_file, JoinCrLf({"Message file killed on " + visit.Today()}));
  }
  ShowText(door, "Your Message File Has Been ^Killed^!",
           {.fg = 15, .row = kMessageMenuNotice.row, .centre = 1, .markup = 1});
  Delay(door, 3);
  ClearToEndOfLine(door, kMessageMenuNotice.row, kMessageMenuNotice.column);
}

// Ask for a recipient (or LIST) and append one typed line to his file.
void EnterMessage(Visit& visit, const std::string& from_alias) {
  Door& door = visit.door;
  const std::optional<std::string> recipient = AskForPlayer(door, kRecipientScreen);
  if (!recipient) return;
  const int record_number = FindInDirectory(*recipient);
  if (record_number == 0) {
    ShowText(door, "Player Not Found!", {.fg = 15, .row = kRecipientNotice.row, .centre = 1});
    Delay(door, 2);
    return;
  }
  ShowFile(door, kTypingScreen, 0, 1);
  const std::string text = Ask(door, {.max_length = 800,
                                      .timeout = 300,
                                      .answer_fg = 11,
                                      .prompt = "Start Typing: ",
                                      .prompt_fg = 15,
                                      .row = kMessageText.row,
                                      .column = kMessageText.column,
                                      .echo = 1});
  AppendMessage(visit, MessageFileName(record_number), from_alias, text);
}

}  // namespace

void RunMessage(Visit& visit, CommandArgs& args) {
  Door& door = visit.door;
  const std::string own_file = args.ArgText;
  for (;;) {
    ShowFile(door, kMenuScreen, 0, 1);
    std::string key;
    // Kill and unknown keys stay at the key prompt without redrawing the menu.
    for (;;) {
      key = Upper(AskKey(door, kMessageMenuKey.row, kMessageMenuKey.column));
      if (key == "R" || key == "E" || key == "M") break;
      if (key == "K") KillMessages(visit, own_file);
    }
    if (key == "M") return;
    if (key == "R") {
      ShowFile(door, own_file, 0, 1);
      PressEnterPause(door);
    } else {
      EnterMessage(visit, args.ArgAlias);
    }
  }
}

void RunPlayerList(Visit&, CommandArgs&) {
  // New players join the directory under this lock, so none can join between its reading and
  // the list's writing and be missed.
  FileLock lock(game_file::kIndexLock);
  KeepPlayerListInStep();
}

}  // namespace corvanta
