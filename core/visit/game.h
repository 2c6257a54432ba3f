// The game's entry: utility or visit, start-up, login, then the main menu.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/records/visit.h"
#include "core/visit/main_menu.h"

namespace corvanta {

// The whole command line, leading blanks removed, is `word` (upper case) in any case.
bool CommandLineIs(const std::string& line, std::string_view word);
// Start-up checks through the title screen; may end the visit.
void StartVisit(Visit& visit);
// Find, create or re-create the caller's player.
void Login(Visit& visit);
// The phrase dialogue: ask, write the phrase to the own record, then the confirming pause.
void AskPhrase(Visit& visit);
// Its two halves, for a player whose record is written later: the answer, and the pause.
std::string AskPhraseText(Visit& visit);
void ConfirmPhrase(Door& door);
// Quit from the main menu: save, scores, bulletins, the top-ten question; never returns.
[[noreturn]] void EndOfVisit(Visit& visit);

}  // namespace corvanta
