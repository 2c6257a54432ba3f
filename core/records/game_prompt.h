// The game's prompt conventions: an answer of "-1" ends the visit with goodbye texts.
#pragma once

#include <cstdint>
#include <string>

#include "door/prompts/input.h"

namespace corvanta {

// Seconds a game prompt waits for its answer; then the visit ends with the goodbye texts.
inline constexpr int32_t kAnswerTimeout = 240;

// PromptInput, ending the visit on "-1"; returns the answer.
std::string Ask(Door& door, const PromptOptions& options);
// One key, not echoed, accepted at once, at row/column (0 for the current position).
std::string AskKey(Door& door, int16_t row = 22, int16_t column = 1, int32_t timeout = kAnswerTimeout);
// The numeric value of a typed text, as the game reads numbers (from its start; else 0).
double NumericValue(const std::string& text);
// Rounded to the nearest whole number (slot answers).
int RoundedValue(const std::string& text);

}  // namespace corvanta
