// The number at the start of a text, as drop-file lines, configuration lines and switches
// are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvanta {

// Leading blanks skipped, an optional sign, then digits, saturating at the 64-bit range;
// nullopt when no digit follows.
std::optional<int64_t> NumberAtStart(std::string_view text);

// The same as a 32-bit value: 0 when no digit follows, values too large stop at the limit.
int32_t LeadingNumber(std::string_view text);

}  // namespace corvanta
