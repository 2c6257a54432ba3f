// The utility's checks of the paths a sysop types: each gives the reason to refuse, or nothing.
#pragma once

#include <optional>
#include <string>

namespace corvanta {

// The drop file's path in corvant.cfg: a name the door reads, in a folder that exists and
// that the door can write its answer to. A path with a BBS placeholder (%PCBNODE%) is
// checked for its name only: its folder is known only at the visit.
std::optional<std::string> CheckDropFilePath(const std::string& path);

// A bulletin's target in sysop.cfg: an existing, writable folder, or a file in one. Empty
// means no copy.
std::optional<std::string> CheckBulletinPath(const std::string& path);

}  // namespace corvanta
