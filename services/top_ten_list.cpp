/*
 * Parses entry lines into ranks, merges one player's score so that the ranks run from high to low,
 * and prints the list back as data-file text.
 */
#include "services/top_ten_list.h"

#include <algorithm>

#include "core/records/game_prompt.h"
#include "door/system/file_layer.h"
#include "door/text/number_text.h"
#include "door/text/proper_name.h"
#include "door/text/text.h"

namespace corvanta {

TopTenEntry ParseTopTenEntry(const std::string& line) {
  const size_t comma = line.find(',');
  // A line without a comma gives score 0 and an empty name.
  if (comma == std::string::npos) return {};
  std::string number = line.substr(0, comma);
  std::erase(number, ' ');
  return {RoundedValue(number), line.substr(comma + 1)};
}

// Expects ranks already sorted, since the last one is taken for the lowest. A newcomer must beat
// it; a tie stays out.
void MergeScore(TopTenList& list, const std::string& name, int32_t score) {
  const std::string wanted = Upper(name);
  auto listed = std::find_if(list.ranks.begin(), list.ranks.end(),
                             [&](const TopTenEntry& entry) { return Upper(entry.name) == wanted; });
  if (listed != list.ranks.end()) {
    // The list shows each player's current score, not the best one; the stored name stays.
    listed->score = score;
  } else if (list.ranks.back().score < score) {
    std::string shown = name;
    ProperName(shown);
    list.ranks.back() = {score, shown};
  }
  // Equal scores keep their order, so a newcomer lands below players with the same score.
  std::stable_sort(list.ranks.begin(), list.ranks.end(),
                   [](const TopTenEntry& a, const TopTenEntry& b) { return a.score > b.score; });
}

std::string FormatTopTenData(const TopTenList& list) {
  std::vector<std::string> lines{list.bulletin_path};
  for (const TopTenEntry& entry : list.ranks) lines.push_back(PrintNumber(entry.score) + "," + entry.name);
  return JoinCrLf(lines);
}

}  // namespace corvanta
