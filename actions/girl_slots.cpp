#include "actions/girl_slots.h"

#include "core/records/game_prompt.h"

namespace corvanta {

std::optional<int> ChosenGirl(const PlayerRecord& record, const std::string& answer) {
  // A letter reads as 0 and a huge number is clamped, so neither can index past the slots.
  const int slot = RoundedValue(answer);
  if (slot < 1 || slot > static_cast<int>(record.Girls.size())) return std::nullopt;
  if (record.Girls[slot - 1].IsEmpty()) return std::nullopt;
  return slot;
}

void EmptySlot(PlayerRecord& record, int slot) {
  record.Girls[slot - 1] = GirlSlot{};
  record.OpenSlots += 1;
}

std::optional<int> LowestFreeSlot(const PlayerRecord& record) {
  for (size_t i = 0; i < record.Girls.size(); ++i) {
    if (record.Girls[i].IsEmpty()) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

bool MoveIntoFreeSlot(PlayerRecord& record, const GirlSlot& girl) {
  const std::optional<int> slot = LowestFreeSlot(record);
  if (!slot) return false;
  record.Girls[*slot - 1] = girl;
  record.OpenSlots -= 1;
  return true;
}

bool SameGirl(const GirlSlot& a, const GirlSlot& b) {
  return !a.IsEmpty() && a.GirlName == b.GirlName && a.GirlRating == b.GirlRating &&
         a.GirlWorth == b.GirlWorth;
}

int64_t TenthOfEarnings(const GirlSlot& girl) {
  // The tenth is taken in the currency type (four places), then cut to whole dollars.
  return Money::FromDouble(girl.GirlEarned.ToDouble() * 0.1).WholeDollars();
}

}  // namespace corvanta
