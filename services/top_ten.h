// The month's top ten: CORVANT.BUL and the plain and ANSI bulletins.
#pragma once

#include <cstdint>
#include <string>

#include "door/door.h"

namespace corvanta {

// Merge one score into the list and rewrite the data file and both bulletins.
void UpdateTopTen(Door& door, const std::string& name, int32_t score);
// Rewrite both bulletins (with a fresh date line) without entering any score, so that no
// player's entry is touched by the daily refresh.
void RefreshTopTenBulletins(Door& door);
// The list file of a month without scores yet.
std::string EmptyTopTenList();
// The ANSI bulletin's path for a plain bulletin path (CORVANT.BLT gives CORVANTG.BLT).
std::string AnsiBulletinPath(const std::string& plain_path);

}  // namespace corvanta
