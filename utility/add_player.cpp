#include "core/records/game_file_names.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"
#include "utility/utility_options.h"

namespace corvanta {

void AddPlayer(UtilityContext& context) {
  UtilityConsole& console = context.console;
  console.ClearScreen();
  console.Colour(10, 0);
  console.Line("Enter the player's real name that you wish to add to the game.");
  console.Line("His/Her name must be the same name that they logon to the BBS");
  console.Line("with.");
  console.Line();
  console.Colour(7, 0);
  // The list holds each name in double quotes, so a name cannot hold one itself.
  std::string name = console.AskText("Player to Add: ");
  while (name.find('"') != std::string::npos) {
    console.Refuse("A name cannot hold a double quote.");
    name = console.AskText("Player to Add: ");
  }
  console.Colour(13, 0);
  console.Line("Adding Player.....");
  // Stored as typed: the access check ignores case.
  AppendToFile(game_file::kAccessList, JoinCrLf({Quoted(name)}));
  console.AskEnter("Player added! Hit [ENTER] to continue.");
}

}  // namespace corvanta
