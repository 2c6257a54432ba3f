// Each member BBS's share of the door server: at most kPlacesPerMember of its callers play
// at once, so that one member's busy night never locks out another's callers. A place is a
// byte of "rlogin-<tag>.lck" in the game directory, locked (an open-file-description lock)
// by the visit that holds it; the kernel gives it back when the process ends, however the
// visit ends, so no place is ever left taken by a crash.
#pragma once

#include <string_view>

namespace corvanta {

inline constexpr int kPlacesPerMember = 64;

// Take a free place of the member `tag` out of `places`: the descriptor that holds it (keep
// it open for the visit), or -1 when every place is taken. A lock file that cannot be
// opened is a FileError.
int TakeMemberPlace(std::string_view tag, int places = kPlacesPerMember);

}  // namespace corvanta
