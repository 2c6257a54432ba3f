// The five covert operations. Each is entered once the victim is chosen, checked and, where
// the victim keeps thugs, beaten; each returns to the covert actions menu.
#pragma once

#include "actions/covert_victim.h"
#include "core/records/visit.h"

namespace corvanta {

using CovertOperation = void (*)(Visit&, Victim&);

void CrackVault(Visit& visit, Victim& victim);     // 1
void StealGirl(Visit& visit, Victim& victim);      // 2
void DestroyLevels(Visit& visit, Victim& victim);  // 3
void PillageWomen(Visit& visit, Victim& victim);   // 4
void Spy(Visit& visit, Victim& victim);            // 5

}  // namespace corvanta
