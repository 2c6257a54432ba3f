// Number texts as the door and the game print them.
#pragma once

#include <string>

namespace corvanta {

// Plain decimal with a leading blank for zero and above (" 7", "-7", " 12.5").
std::string NumberText(double value);
// The print-statement form: NumberText followed by one blank (" 7 ").
std::string PrintNumber(double value);

}  // namespace corvanta
