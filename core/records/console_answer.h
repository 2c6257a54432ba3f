// How the console's line input reads a typed answer.
#pragma once

#include <string>

namespace corvanta {

// Leading blanks dropped; the answer ends at the first comma unless it is typed in quotes.
std::string ConsoleAnswer(const std::string& typed);

}  // namespace corvanta
