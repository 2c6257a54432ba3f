// The house's ten girl slots: choosing a girl by a typed number, emptying a slot and
// filling the lowest free one, keeping OpenSlots equal to the number of free slots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/records/player_record.h"

namespace corvanta {

// The slot (1 to 10) a typed answer names, when a girl lives there.
std::optional<int> ChosenGirl(const PlayerRecord& record, const std::string& answer);
// Free the slot (1 to 10) and count it among the open slots.
void EmptySlot(PlayerRecord& record, int slot);
// The lowest-numbered free slot, if any.
std::optional<int> LowestFreeSlot(const PlayerRecord& record);
// Move a new girl into the lowest free slot; false when none is free.
bool MoveIntoFreeSlot(PlayerRecord& record, const GirlSlot& girl);
// The same girl: a slot's girl checked again on the record as it is now.
bool SameGirl(const GirlSlot& a, const GirlSlot& b);
// A tenth of what the girl has earned, in whole dollars rounded down (cures and dumping).
int64_t TenthOfEarnings(const GirlSlot& girl);

}  // namespace corvanta
