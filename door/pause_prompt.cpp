/*
 * Holds the output at a one-line message until a key arrives; both pauses only supply the wording,
 * and PausePrompt draws it and reads the key through PromptInput.
 */
#include "door/pause_prompt.h"

#include <string>

#include "door/input.h"
#include "door/output.h"
#include "door/screen_file.h"

namespace corvanta {

void PausePrompt(Door& door, std::string_view ansi_text, std::string_view plain_text) {
  DoorState& s = door.state;
  if (s.CursorRow == 23) {
    NewLines(door, 1);
  } else {
    ClearToEndOfLine(door, 23, 1, 0);
  }
  // Taken after the step above, so this is not the position on entry.
  const int16_t row = s.CursorRow;
  const int16_t column = s.CursorColumn;
  if (s.AnsiEnabled) {
    ShowText(door, ansi_text, {.fg = 12, .bg = 0, .row = 23, .centre = 1, .markup = 1});
  } else {
    if (s.CursorRow < 23) NewLines(door, 1);
    ShowText(door, plain_text, {.fg = 15, .bg = 0, .newline = 1});
  }
  // PromptInput resets this flag when it returns, so it is set for each pause; otherwise Enter
  // would add a new line.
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
  if (s.AnsiEnabled) {
    ClearToEndOfLine(door, 23, 1, 0);
    s.CursorRow = row;
    s.CursorColumn = column;
  }
}

void PressEnterPause(Door& door) {
  PausePrompt(door, " Press <%}ENTER}> to Continue ", std::string(27, ' ') + " Press <ENTER> to Continue ");
}

// Enter leaves Answer empty; the file listing stops only on "E", in either case.
void MorePrompt(Door& door) {
  // Centred by hand: 20 blanks and 40 characters leave 20 of 80 columns.
  PausePrompt(door, " Press <%}ENTER}> to Continue or <%}E}> to Exit ",
              std::string(20, ' ') + "Press <ENTER> to Continue or <E> to Exit");
}

}  // namespace corvanta
