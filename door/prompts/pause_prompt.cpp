// The framework's two continue pauses, PressEnterPause and MorePrompt: a line on row 23
// and one key.
#include <string>
#include <string_view>

#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"

namespace corvanta {
namespace {

// Show `ansi_text` (with markup, bright red, centred on row 23) or, without ANSI, the
// already indented `plain_text` in bright white; then wait for one key into Answer.
// Either way it begins at the start of row 23 (so the line without ANSI needs no new line
// first), and the clearing after it leaves the cursor there again: nothing to give back.
void PausePrompt(Door& door, std::string_view ansi_text, std::string_view plain_text) {
  DoorState& s = door.state;
  if (s.CursorRow == 23) {
    NewLines(door, 1);
  } else {
    ClearToEndOfLine(door, 23, 1, 0);
  }
  if (s.AnsiEnabled) {
    ShowText(door, ansi_text, {.fg = 12, .bg = 0, .row = 23, .centre = 1, .markup = 1});
  } else {
    ShowText(door, plain_text, {.fg = 15, .bg = 0, .newline = 1});
  }
  s.NoFinalNewline = true;
  PromptInput(door, {.max_length = 1,
                     .timeout = 0,
                     .answer_fg = 10,
                     .answer_bg = 0,
                     .return_when_full = 1,
                     .prompt = "",
                     .prompt_fg = 11,
                     .prompt_bg = 0,
                     .echo = 0});
  if (s.AnsiEnabled) ClearToEndOfLine(door, 23, 1, 0);
}

}  // namespace

void PressEnterPause(Door& door) {
  PausePrompt(door, " Press <%}ENTER}> to Continue ", std::string(27, ' ') + " Press <ENTER> to Continue ");
}

void MorePrompt(Door& door) {
  PausePrompt(door, " Press <%}ENTER}> to Continue or <%}E}> to Exit ",
              std::string(20, ' ') + "Press <ENTER> to Continue or <E> to Exit");
}

}  // namespace corvanta
