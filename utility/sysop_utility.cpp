#include "utility/sysop_utility.h"

#include "core/records/random.h"
#include "door/system/file_layer.h"
#include "utility/utility_console.h"
#include "utility/utility_options.h"

namespace corvanta {
namespace {

struct MenuOption {
  int number;
  void (*run)(UtilityContext&);
};

// The menu's numbers and what they do; 6 quits.
constexpr MenuOption kMenuOptions[] = {
    {1, ResetFromScratch}, {2, MakeDoorConfig}, {3, MakeSysopConfig}, {4, ResetHighScore}, {5, AddPlayer},
};
constexpr int kQuit = 6;

// Show the menu and read the sysop's choice.
float AskSelection(UtilityConsole& console) {
  console.ClearScreen();
  console.Colour(10, 7);
  console.Line("Corvanta! Utility Program v1.0");
  console.Line();
  console.Colour(7, 0);
  console.Line("[1] Reset the door from SCRATCH");
  console.Line("[2] Make your CORVANT.CFG file");
  console.Line("[3] Make your SYSOP.CFG file");
  console.Line("[4] Reset the HIGH SCORE file");
  console.Line("[5] Add a PLAYER to the game");
  console.Line("[6] QUIT");
  console.Line();
  console.Colour(12, 0);
  return console.AskNumber("Selection ---> ");
}

// Run one option; a file that cannot be written is reported and the menu comes back.
void RunOption(const MenuOption& option, UtilityContext& context) {
  try {
    option.run(context);
  } catch (const FileError& e) {
    context.console.Colour(12, 0);
    context.console.Line(e.what());
    context.console.AskEnter("PRESS [ENTER] TO CONTINUE");
  }
}

// The menu loop until the sysop quits.
void MenuLoop(UtilityContext& context) {
  for (;;) {
    const float selection = AskSelection(context.console);
    if (selection == kQuit) return;
    for (const MenuOption& option : kMenuOptions) {
      if (selection == option.number) RunOption(option, context);
    }
  }
}

}  // namespace

int SysopUtility(LocalConsole& local, Clock& clock) {
  UtilityConsole console(local);
  Random rng;
  rng.Seed(static_cast<uint32_t>(SecondsSinceMidnight(clock.Now())));
  UtilityContext context{console, clock, rng};
  try {
    MenuLoop(context);
  } catch (const InputEnded&) {
    // The sysop's input is gone: nothing is half done, so just stop.
    console.Line();
  }
  console.ResetColours();
  return 0;
}

}  // namespace corvanta
