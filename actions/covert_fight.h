// The fight between the caller's thugs and the victim's, round by round.
#pragma once

#include "actions/covert_victim.h"
#include "core/records/visit.h"

namespace corvanta {

// Fight the covert action already paid for; true when the caller won and the operation goes on.
bool FightThugs(Visit& visit, Victim& victim);

}  // namespace corvanta
