// The number at the start of a text, as configuration lines and switches are read.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvanta {

// Leading blanks skipped, an optional sign, then digits; 0 when no digit follows.
// Values too large for 32 bits stop at the limit.
int32_t LeadingNumber(std::string_view text);

}  // namespace corvanta
