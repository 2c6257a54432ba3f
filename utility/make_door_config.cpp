#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/records/game_file_names.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "utility/answer_checks.h"
#include "utility/utility_options.h"

namespace corvanta {
namespace {

// One line of corvant.cfg: what the sysop is told, the prompt, and the check of the answer.
struct DoorConfigQuestion {
  std::vector<std::string_view> explanation;
  std::string_view prompt;
  std::optional<std::string> (*check)(const std::string&);
};

// In file order: the drop-file path, the BBS name, the sysop's first and last names.
const std::vector<DoorConfigQuestion>& DoorConfigQuestions() {
  static const std::vector<DoorConfigQuestion> questions = {
      {{"Enter the complete PATH to your caller information file:", "(DOOR.SYS, CALLINFO.BBS, etc....)"},
       "PATH ---> ",
       CheckDropFilePath},
      {{"Enter your BBS Name:"}, "BBS ---> ", nullptr},
      {{"Enter the SysOp's first name:"}, "BBS ---> ", nullptr},
      {{"Enter the SysOp's last name:"}, "BBS ---> ", nullptr},
  };
  return questions;
}

// The lines of corvant.cfg as they are now, each trimmed as the door reads it.
std::vector<std::string> CurrentLines() {
  std::vector<std::string> lines = ReadLines(game_file::kDoorSettings).value_or(std::vector<std::string>{});
  for (std::string& line : lines) line = Trim(line);
  return lines;
}

}  // namespace

void MakeDoorConfig(UtilityContext& context) {
  UtilityConsole& console = context.console;
  console.ClearScreen();
  console.EmptyLines(2);
  console.Colour(1, 0);
  console.Line("Now setting up your configuration file!");
  console.EmptyLines(2);

  // Lines after the four asked (the GTUSER.BBS port and node) stay as they are.
  std::vector<std::string> lines = CurrentLines();
  lines.resize(std::max(lines.size(), DoorConfigQuestions().size()));
  for (size_t i = 0; i < DoorConfigQuestions().size(); ++i) {
    const DoorConfigQuestion& question = DoorConfigQuestions()[i];
    console.Colour(15, 0);
    for (std::string_view text : question.explanation) console.Line(text);
    console.Colour(7, 0);
    for (;;) {
      std::string answer = console.AskText(question.prompt, lines[i]);
      std::optional<std::string> why = question.check ? question.check(answer) : std::nullopt;
      if (!why) {
        lines[i] = std::move(answer);
        break;
      }
      console.Refuse(*why);
    }
    console.Line();
  }
  WriteFileAtomic(game_file::kDoorSettings, JoinCrLf(lines));
}

}  // namespace corvanta
