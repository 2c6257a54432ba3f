// The framework's two continue pauses share one shape: a line on row 23 and one key.
#pragma once

#include <string_view>

#include "door/door.h"

namespace corvanta {

// Show `ansi_text` (with markup, bright red, centred on row 23) or, without ANSI, the
// already indented `plain_text` in bright white; then wait for one key into Answer.
void PausePrompt(Door& door, std::string_view ansi_text, std::string_view plain_text);

}  // namespace corvanta
