// Input from the caller and the sysop under time, inactivity and carrier supervision.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace corvanta {

struct PromptOptions {
  int16_t max_length = 0;  // 0 or less: no limit
  int32_t timeout = 0;     // seconds until the answer "-1"; 0 never (sign ignored)
  int16_t answer_fg = 15;
  int16_t answer_bg = 0;
  int16_t return_when_full = 0;
  std::string prompt = "";  // shown with markup
  int16_t prompt_fg = 15;
  int16_t prompt_bg = 0;
  int16_t row = 0;     // 0: current
  int16_t column = 0;  // 0: current
  int16_t echo = 0;    // exactly 1: typed characters are shown
};

// Read an answer into door.state.Answer; may end the visit (time, inactivity, carrier).
void PromptInput(Door& door, const PromptOptions& options);
// The framework's continue pause.
void PressEnterPause(Door& door);
// Ends the visit on keyboard idle or expired time; resets a silent port in its windows.
void CheckTime(Door& door);
// The carrier dropped: say so locally and end the visit without goodbye texts.
[[noreturn]] void CarrierLost(Door& door);

// Extended local keys are passed to the sysop-key handler as kExtendedKey + scan code.
constexpr int kExtendedKey = 0x100;

}  // namespace corvanta
