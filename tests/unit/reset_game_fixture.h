// The index files of a game without players, for the tests that create them.
#pragma once

#include <fstream>

namespace corvanta::testing {

// players.rec, palias.rec and recnum.rec as the sysop utility's reset leaves them: each list
// with its placeholder line, which holds no player, and record number 0.
inline void PutResetIndexFiles() {
  std::ofstream("players.rec", std::ios::binary) << "\"BULLSHIT\",0\r\n";
  std::ofstream("palias.rec", std::ios::binary) << "BULLSHIT\r\n";
  std::ofstream("recnum.rec", std::ios::binary) << "0\r\n";
}

}  // namespace corvanta::testing
