// The main menu: the status screen (or the expert lines), one key, the command behind it.
#include "core/visit/main_menu.h"

#include "core/records/game_prompt.h"
#include "core/records/own_record.h"
#include "core/records/screen_places.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/output.h"
#include "door/text/number_text.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// The values over the status screen, each in its blanked field.
void DrawStatusValues(Visit& visit) {
  Door& door = visit.door;
  const PlayerRecord& own = visit.own;
  for (int n = 0; n < kStatusBlanks.rows; ++n) {
    ShowText(door, std::string(19, ' '),
             {.fg = 15, .bg = 1, .row = RowOf(kStatusBlanks, n), .column = kStatusBlanks.column});
  }
  ShowText(door, std::string(19, ' '),
           {.fg = 15, .bg = 0, .row = kStatusMinutesBlank.row, .column = kStatusMinutesBlank.column});
  struct Field {
    const ScreenPlace& place;
    std::string text;
  };
  const Field fields[] = {
      {kStatusCash, MoneyText(own.Cash)},
      {kStatusThugs, NumberText(own.Thugs)},
      {kStatusGirls, NumberText(10 - own.OpenSlots)},
      {kStatusCondoms, NumberText(own.Condoms)},
      {kStatusScore, MoneyText(Score(own))},
      {kStatusLevel, NumberText(own.Level)},
      {kStatusPaidOff, MoneyText(own.PaidOff)},
  };
  for (const Field& f : fields) {
    ShowText(door, f.text, {.fg = 15, .bg = 1, .row = f.place.row, .column = f.place.column});
  }
  bool few_days = own.DaysLeft <= 5;
  ShowText(door, NumberText(own.DaysLeft),
           {.fg = static_cast<int16_t>(few_days ? 12 : 15),
            .bg = 1,
            .blink = few_days,
            .row = kStatusDaysLeft.row,
            .column = kStatusDaysLeft.column});
  ShowText(door, NumberText(door.state.MinutesLeft),
           {.fg = 15, .row = kStatusMinutes.row, .column = kStatusMinutes.column});
}

// The record as it stands now, so that a caller robbed on another node sees it at once.
// Cash below 0 is shown, and stored, as 0.
void RefreshForDrawing(Visit& visit) {
  // A refused change still refreshes the view.
  ChangeOwn(visit, [](PlayerRecord& r) {
    if (r.Cash >= Money{}) return false;
    r.Cash = Money{};
    return true;
  });
}

void DrawStatusScreen(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0001.dat", 0, 1);
  ShowText(door, door.state.VersionText,
           {.fg = 4, .row = kStatusVersion.row, .column = kStatusVersion.column});
  DrawStatusValues(visit);
}

void DrawExpertLines(Visit& visit) {
  Door& door = visit.door;
  ClearScreen(door);
  ShowText(door, "^M^AIN ^M^ENU: `(`B,C,D,F,G,H,M,N,P,Q,R,S,T,U,V,W,X`)`",
           {.fg = 7, .row = 1, .centre = 1, .markup = 1});
  ShowText(door,
           "CASH^:^" + MoneyText(visit.own.Cash) + "  DAYSL^:^" + NumberText(visit.own.DaysLeft) +
               "  TIME^:^" + NumberText(door.state.MinutesLeft) + "  COND^:^" + NumberText(visit.own.Condoms),
           {.fg = 7, .row = 2, .centre = 1, .markup = 1});
}

void DrawTop(Visit& visit) {
  RefreshForDrawing(visit);
  if (visit.expert) {
    DrawExpertLines(visit);
  } else {
    DrawStatusScreen(visit);
  }
}

const MenuEntry* Find(std::span<const MenuEntry> table, const std::string& key) {
  for (const MenuEntry& entry : table) {
    if (key.size() == 1 && key[0] == entry.key) return &entry;
  }
  return nullptr;
}

}  // namespace

void MainMenu(Visit& visit, std::span<const MenuEntry> table) {
  MenuReturn next = MenuReturn::Top;
  for (;;) {
    if (next == MenuReturn::Top || (next == MenuReturn::Values && visit.expert)) {
      DrawTop(visit);
    } else if (next == MenuReturn::Values) {
      // The screen file is still shown; the values are redrawn over it as at the top.
      RefreshForDrawing(visit);
      DrawStatusValues(visit);
    }
    const MenuEntry* entry = Find(table, Upper(AskKey(visit.door, kMenuKey.row, kMenuKey.column)));
    next = entry != nullptr ? entry->handler(visit) : MenuReturn::Prompt;
  }
}

}  // namespace corvanta
