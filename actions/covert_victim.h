// The victim of a covert action: loading the record, changing it safely while the victim may
// be playing on another node, the notices and the victim's words on the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records/player_record.h"
#include "core/records/visit.h"

namespace corvanta {

struct Victim {
  int record_number = 0;
  PlayerRecord record;  // as last read from or written to the victim's file
};

// A change made to the caller's and the victim's records as they are on disk now; it may
// draw random numbers but touches no file. It returns the lines of the victim's notice
// (none: no notice).
using CovertChange = std::function<std::vector<std::string>(PlayerRecord& own, PlayerRecord& victim)>;

// The victim's record, or nothing when the file is missing or damaged.
std::optional<Victim> LoadVictim(int record_number);

// The closing steps of every fight and operation: apply `change` (if any) to fresh copies of
// both records read under their locks, update the victim's top-ten entry, then write the
// victim's record, the caller's and the victim's notice as one change, and refresh both
// views. False when the victim's record can no longer be read; then nothing is written. A
// failed top-ten update writes nothing.
bool CloseOnVictim(Visit& visit, Victim& victim, const CovertChange& change = nullptr);

// Pay one covert action and tell the victim of the fight that follows, as one change. False
// (nothing written) when no covert action is left or the victim's house is gone.
enum class FightCharge { kCharged, kNoneLeft, kVictimGone };
FightCharge ChargeForFight(Visit& visit, Victim& victim);

// The victim's alias and " says:" centred on `row`, the phrase centred on the row below.
void VictimSpeaks(Door& door, const Victim& victim, int16_t row);

// Two seconds of "the house cannot be found" on row 20, for a victim whose file is gone.
void HouseNotFound(Door& door);

}  // namespace corvanta
