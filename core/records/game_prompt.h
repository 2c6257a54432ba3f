// The game's prompt conventions: an answer of "-1" ends the visit with goodbye texts.
#pragma once

#include <string>

#include "door/input.h"

namespace corvanta {

// PromptInput, ending the visit on "-1"; returns the answer.
std::string Ask(Door& door, const PromptOptions& options);
// One key, not echoed, accepted at once, at row/column (0 for the current position).
std::string AskKey(Door& door, int16_t row = 22, int16_t column = 1, int32_t timeout = 240);
// The numeric value of a typed text, as the game reads numbers (from its start; else 0).
double NumericValue(const std::string& text);
// Rounded to the nearest whole number (slot answers).
int RoundedValue(const std::string& text);

}  // namespace corvanta
