// The main menu: status screen or expert lines, one key, the command behind it.
#pragma once

#include <span>

#include "core/records/menu_types.h"
#include "core/records/visit.h"

namespace corvanta {

// The turn loop; ends only by ending the visit.
[[noreturn]] void MainMenu(Visit& visit, std::span<const MenuEntry> table);

// The commands this part of the game owns.
MenuReturn ChangePhrase(Visit& visit);  // A
MenuReturn Redraw(Visit& visit);        // R
MenuReturn ToggleExpert(Visit& visit);  // X
MenuReturn BuyCondoms(Visit& visit);    // B
MenuReturn HireThugs(Visit& visit);     // G
MenuReturn Messages(Visit& visit);      // M
MenuReturn PayOff(Visit& visit);        // P
MenuReturn Upgrade(Visit& visit);       // U
MenuReturn Quit(Visit& visit);          // Q

}  // namespace corvanta
