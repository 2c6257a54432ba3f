// F: looking for new girls, three looks a visit; a girl kept moves into the lowest free slot.
#include <optional>
#include <string>
#include <vector>

#include "actions/action_screen.h"
#include "actions/actions.h"
#include "actions/girl_slots.h"
#include "core/records/game_file_names.h"
#include "core/records/game_prompt.h"
#include "core/records/own_record.h"
#include "core/records/screen_places.h"
#include "core/records/visit.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/system/file_layer.h"
#include "door/text/number_text.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

constexpr int kLooksPerVisit = 3;
constexpr int kNamesDrawnFrom = 200;

// The sysop's name list, or nothing when it is missing, unreadable or empty.
std::optional<std::vector<std::string>> LoadNames() {
  try {
    std::optional<std::vector<std::string>> names = ReadLines(game_file::kGirlNames);
    if (names && !names->empty()) return names;
  } catch (const FileError&) {
  }
  return std::nullopt;
}

// Line n (1 to 200) of the name list. A list shorter than 200 lines is read round from its
// top again, so every look still finds a real name.
const std::string& NameOnLine(const std::vector<std::string>& names, int n) {
  return names[static_cast<size_t>(n - 1) % names.size()];
}

// The house has no free slot left.
void ShowHouseFull(Door& door) {
  ShowFile(door, "corv0021.dat", 0, 0);
  Delay(door, 3);
  ClearRows(door, kHouseNowFullArea);
}

// One look: a girl drawn at random, kept or turned down. False when no look could be taken.
bool TakeLook(Visit& visit) {
  Door& door = visit.door;
  const std::optional<std::vector<std::string>> names = LoadNames();
  if (!names) {
    // Without names there is no girl to show; the look is not counted, so the caller loses
    // nothing once the sysop has put the list back.
    visit.Log("     The girls' name list " + std::string(game_file::kGirlNames) + " is missing or empty.");
    ShowText(door, "The girls' name list is missing; tell the sysop!",
             {.fg = 15, .row = kNoNamesNotice.row, .centre = 1});
    Delay(door, 3);
    return false;
  }
  ++visit.looks;
  ShowFile(door, "corv0020.dat", 0, 0);
  const int line = visit.rng.Below(kNamesDrawnFrom) + 1;
  if (static_cast<size_t>(line) > names->size()) {
    // The caller still meets a girl; the sysop learns from the log that the list is short.
    visit.Log("     The girls' name list " + std::string(game_file::kGirlNames) + " holds " +
              std::to_string(names->size()) + " names, not " + std::to_string(kNamesDrawnFrom) + ".");
  }
  GirlSlot girl;
  girl.GirlName = NameOnLine(*names, line);
  girl.GirlWorth = static_cast<float>(static_cast<int>(visit.rng.Next() * 10 + 32));
  girl.GirlRating = static_cast<float>(visit.rng.Below(10) + 1);
  ShowText(door, girl.GirlName, {.fg = 15, .row = kFoundName.row, .column = kFoundName.column});
  ShowText(door, NumberText(girl.GirlWorth),
           {.fg = 15, .row = kFoundWorth.row, .column = kFoundWorth.column});
  ShowText(door, NumberText(girl.GirlRating),
           {.fg = 15, .row = kFoundRating.row, .column = kFoundRating.column});
  for (;;) {
    const std::string key = Upper(AskKey(door, kFoundKey.row, kFoundKey.column));
    if (key == "L") break;
    if (key == "K") {
      // Into the slot that is free now; a house filled meanwhile on another node says so.
      if (!ChangeOwn(visit, [&](PlayerRecord& r) { return MoveIntoFreeSlot(r, girl); })) ShowHouseFull(door);
      break;
    }
  }
  ClearRows(door, kGirlFoundArea);
  return true;
}

// A screen that ends the action before any look: shown, then the pause.
MenuReturn Refuse(Visit& visit, const char* screen) {
  ShowFile(visit.door, screen, 0, 0);
  PressEnterPause(visit.door);
  return MenuReturn::Top;
}

}  // namespace

MenuReturn FindGirls(Visit& visit) {
  Door& door = visit.door;
  ClearScreen(door);
  if (visit.own.OpenSlots == 0) return Refuse(visit, "corv0022.dat");
  if (visit.looks >= kLooksPerVisit) return Refuse(visit, "corv0023.dat");
  ShowFile(door, "corv0019.dat", 0, 0);
  for (;;) {
    const std::string key = Upper(AskKey(door, kFindGirlsKey.row, kFindGirlsKey.column));
    if (key == "M") return MenuReturn::Top;
    if (visit.own.OpenSlots == 0) {
      // The house has just been filled from this screen.
      ShowHouseFull(door);
    } else if (key == "L" && visit.looks < kLooksPerVisit) {
      if (!TakeLook(visit)) return MenuReturn::Top;
    }
  }
}

}  // namespace corvanta
