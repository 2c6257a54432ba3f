#include "core/records/game_file_names.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"
#include "utility/utility_options.h"

namespace corvanta {

void ResetHighScore(UtilityContext& context) {
  UtilityConsole& console = context.console;
  // Shown below the menu: the screen stays as it is.
  console.Colour(12, 0);
  console.Line("Resetting ALLTIME High Score.....");
  const std::string today = DateText(context.clock.Now());
  WriteFileAtomic(game_file::kAllTimeHighScore,
                  JoinCrLf({ValueLine({Quoted("NOBODY"), ValueNumber(0), Quoted(today)})}));
  console.AskEnter("PRESS [ENTER] TO CONTINUE");
}

}  // namespace corvanta
