#include <string_view>
#include <vector>

#include "core/records/game_file_names.h"
#include "door/file_layer.h"
#include "utility/utility_options.h"

namespace corvanta {
namespace {

// One line of corvant.cfg: what the sysop is told, and the prompt.
struct DoorConfigQuestion {
  std::vector<std::string_view> explanation;
  std::string_view prompt;
};

// In file order: the drop-file path, the BBS name, the sysop's first and last names.
const std::vector<DoorConfigQuestion>& DoorConfigQuestions() {
  static const std::vector<DoorConfigQuestion> questions = {
      {{"Enter the complete PATH to your caller information file:", "(DOOR.SYS, CALLINFO.BBS, etc....)"},
       "PATH ---> "},
      {{"Enter your BBS Name:"}, "BBS ---> "},
      {{"Enter the SysOp's first name:"}, "BBS ---> "},
      {{"Enter the SysOp's last name:"}, "BBS ---> "},
  };
  return questions;
}

}  // namespace

void MakeDoorConfig(UtilityContext& context) {
  UtilityConsole& console = context.console;
  console.ClearScreen();
  console.EmptyLines(2);
  console.Colour(1, 0);
  console.Line("Now setting up your configuration file!");
  console.EmptyLines(2);

  std::vector<std::string> lines;
  for (const DoorConfigQuestion& question : DoorConfigQuestions()) {
    console.Colour(15, 0);
    for (std::string_view text : question.explanation) console.Line(text);
    console.Colour(7, 0);
    lines.push_back(console.AskText(question.prompt));
    console.Line();
  }
  WriteFileAtomic(game_file::kDoorSettings, JoinCrLf(lines));
}

}  // namespace corvanta
