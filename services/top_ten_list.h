// The top-ten list in memory: reading its entry lines, merging a score, and the texts of
// the data file and both bulletins.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "door/system/clock.h"

namespace corvanta {

struct TopTenEntry {
  int32_t score = 0;
  std::string name;
  bool operator==(const TopTenEntry&) const = default;
};

struct TopTenList {
  std::string bulletin_path;
  std::array<TopTenEntry, 10> ranks{};  // rank r is ranks[r - 1]
};

// "score,name": the score before the first comma (blanks ignored, rounded), the name after.
TopTenEntry ParseTopTenEntry(const std::string& line);
// Update a listed player's score or let a better one into rank 10, then sort.
void MergeScore(TopTenList& list, const std::string& name, int32_t score);
// The data file: the bulletin path, then the entries in print form (" 52000 ,Velvet Rose").
std::string FormatTopTenData(const TopTenList& list);
// The plain bulletin under the heading "<title> Top Ten Scores".
std::string FormatPlainBulletin(const TopTenList& list, const std::string& title, const ClockTime& now);
// The ANSI-coloured twin of the plain bulletin.
std::string FormatAnsiBulletin(const TopTenList& list, const std::string& title, const ClockTime& now);

}  // namespace corvanta
