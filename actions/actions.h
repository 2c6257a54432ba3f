// The game's actions behind the main-menu letters, one file each.
#pragma once

#include "core/records/menu_types.h"

namespace corvanta {

MenuReturn CovertActions(Visit& visit);  // C
MenuReturn Doctor(Visit& visit);         // D
MenuReturn FindGirls(Visit& visit);      // F
MenuReturn Help(Visit& visit);           // H
MenuReturn WorkNight(Visit& visit);      // N
MenuReturn StartOver(Visit& visit);      // S
MenuReturn TopTen(Visit& visit);         // T
MenuReturn HighScores(Visit& visit);     // V
MenuReturn GirlsList(Visit& visit);      // W

}  // namespace corvanta
