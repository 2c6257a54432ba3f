#include "door/sysop/chat.h"

#include <cstdint>
#include <string>

#include "door/prompts/input.h"
#include "door/rendering/output.h"
#include "door/rendering/status_display.h"
#include "door/rendering/sysop_console.h"
#include "door/sysop/caller_screen.h"

namespace corvanta {
namespace {

constexpr int16_t kMinutesPerDay = 24 * 60;
constexpr std::string_view kEscape = "\x1b";

// One line of chat: any length (word wrap carries it on), echoed, no time limit.
const PromptOptions kChatLine{.max_length = 0,
                              .timeout = 0,
                              .answer_fg = 10,
                              .answer_bg = 0,
                              .return_when_full = 1,
                              .prompt = "",
                              .prompt_fg = 11,
                              .prompt_bg = 0,
                              .echo = 1};

}  // namespace

void SysopChat(Door& door) {
  DoorState& s = door.state;
  // The sysop must see the chat even with the local display off.
  const bool local_display = s.LocalDisplay;
  s.LocalDisplay = true;
  const CallerScreen before = TakeCallerScreen(door);

  ClearScreen(door);
  ShowText(door, "Sysop CHAT active at " + HourMinuteText(door.clock.Now()),
           {.fg = 15, .bg = 0, .newline = 1});
  const int16_t started = MinuteOfDay(door.clock.Now());
  s.ChatStartMinute = started;
  s.ChatActive = true;
  s.CursorRow = 3;
  s.CursorColumn = 1;
  // Each line's prompt puts both cursors where the last line ended.
  do {
    PromptInput(door, kChatLine);
  } while (s.Answer != kEscape);

  s.Answer.clear();
  NewLines(door, 2);
  ShowText(door, "Sysop CHAT ended at " + HourMinuteText(door.clock.Now()),
           {.fg = 15, .bg = 0, .newline = 1});
  // The chat's minutes are not the caller's to pay for.
  int16_t minutes = static_cast<int16_t>(MinuteOfDay(door.clock.Now()) - started);
  if (minutes < 0) minutes += kMinutesPerDay;
  s.SysopAdjustment = static_cast<int16_t>(s.SysopAdjustment - minutes);
  s.ChatActive = false;
  UpdateTimeAndStatus(door);

  s.LocalDisplay = local_display;
  if (!local_display) UseWholeLocalScreen(door);
  GiveBackCallerScreen(door, before);
}

}  // namespace corvanta
