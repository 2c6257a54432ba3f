// The main-menu commands of the game core, and the glue that fills the shops' argument
// block from the player's record and makes each purchase on the stored record.
#include "core/records/own_record.h"
#include "core/records/player_record.h"
#include "core/visit/game.h"
#include "core/visit/main_menu.h"
#include "services/do_command.h"

namespace corvanta {
namespace {

// A purchase made on the record as it is on disk now: `now` is the block the shop priced
// it from, `wanted` the block after it. False when the record no longer allows it.
using Purchase = bool (*)(PlayerRecord& r, const CommandArgs& now, const CommandArgs& wanted);
// The shop's block filled from the record.
using FillBlock = void (*)(const PlayerRecord& r, CommandArgs& args);

// The cash spent on a purchase; it must be there now, whatever the shop was shown.
bool Spend(PlayerRecord& r, const CommandArgs& now, const CommandArgs& wanted) {
  const Money spent = now.ArgMoney - wanted.ArgMoney;
  if (r.Cash < spent) return false;
  r.Cash -= spent;
  return true;
}

void RunShop(Visit& visit, const char* word, FillBlock fill, Purchase purchase) {
  CommandArgs args{.ArgWord = word};
  fill(visit.own, args);
  args.Commit = [&visit, fill, purchase](CommandArgs& now, const CommandArgs& wanted) {
    const bool done = ChangeOwn(visit, [&](PlayerRecord& r) { return purchase(r, now, wanted); });
    fill(visit.own, now);
    return done;
  };
  DoCommand(visit, args);
}

}  // namespace

MenuReturn ChangePhrase(Visit& visit) {
  AskPhrase(visit);
  return MenuReturn::Top;
}

MenuReturn Redraw(Visit&) { return MenuReturn::Top; }

MenuReturn ToggleExpert(Visit& visit) {
  visit.expert = !visit.expert;
  return MenuReturn::Top;
}

MenuReturn BuyCondoms(Visit& visit) {
  RunShop(
      visit, "CONDOM",
      [](const PlayerRecord& r, CommandArgs& a) {
        a.ArgMoney = r.Cash;
        a.ArgNumber = r.Condoms;
      },
      [](PlayerRecord& r, const CommandArgs& now, const CommandArgs& wanted) {
        if (!Spend(r, now, wanted)) return false;
        r.Condoms += wanted.ArgNumber - now.ArgNumber;
        return true;
      });
  return MenuReturn::Top;
}

MenuReturn HireThugs(Visit& visit) {
  RunShop(
      visit, "GETGUARD",
      [](const PlayerRecord& r, CommandArgs& a) {
        a.ArgMoney = r.Cash;
        a.ArgNumber = r.Thugs;
      },
      [](PlayerRecord& r, const CommandArgs& now, const CommandArgs& wanted) {
        const float hired = wanted.ArgNumber - now.ArgNumber;
        if (r.Thugs + hired > kMostThugs || !Spend(r, now, wanted)) return false;
        r.Thugs += hired;
        return true;
      });
  return MenuReturn::Top;
}

MenuReturn Messages(Visit& visit) {
  CommandArgs args{
      .ArgWord = "MESSAGE", .ArgText = MessageFileName(visit.record_number), .ArgAlias = visit.own.Alias};
  DoCommand(visit, args);
  return MenuReturn::Top;
}

MenuReturn PayOff(Visit& visit) {
  RunShop(
      visit, "PAYOFF",
      [](const PlayerRecord& r, CommandArgs& a) {
        a.ArgMoney = r.Cash;
        a.ArgMoney2 = r.PaidOff;
        a.ArgNumber = r.Level;
      },
      [](PlayerRecord& r, const CommandArgs& now, const CommandArgs& wanted) {
        if (!Spend(r, now, wanted)) return false;
        r.PaidOff += wanted.ArgMoney2 - now.ArgMoney2;
        return true;
      });
  return MenuReturn::Top;
}

MenuReturn Upgrade(Visit& visit) {
  RunShop(
      visit, "UPGRADE",
      [](const PlayerRecord& r, CommandArgs& a) {
        a.ArgMoney = r.Cash;
        a.ArgNumber = r.Level;
      },
      [](PlayerRecord& r, const CommandArgs& now, const CommandArgs& wanted) {
        // The price was for the level the shop showed; a house changed since buys nothing.
        if (r.Level != now.ArgNumber || !Spend(r, now, wanted)) return false;
        r.Level = wanted.ArgNumber;
        r.PaidOff = Money{};
        return true;
      });
  return MenuReturn::Top;
}

MenuReturn Quit(Visit& visit) { EndOfVisit(visit); }

}  // namespace corvanta
