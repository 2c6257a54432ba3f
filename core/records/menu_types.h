// What a main-menu command hands back to the turn loop.
#pragma once

namespace corvanta {

struct Visit;

enum class MenuReturn {
  Top,     // redraw the whole status screen
  Prompt,  // back to the key prompt without redrawing
  Values,  // redraw only the values over the screen already shown
};

using MenuHandler = MenuReturn (*)(Visit&);

struct MenuEntry {
  char key;
  MenuHandler handler;
};

}  // namespace corvanta
