// The main-menu commands of the game core, and the glue that fills the shops' argument
// block from the player's record and copies the results back.
#include "core/game.h"
#include "core/main_menu.h"
#include "core/records/player_record.h"
#include "services/do_command.h"

namespace corvanta {

MenuReturn ChangePhrase(Visit& visit) {
  AskPhrase(visit);
  SavePlayerRecord(visit.record_number, visit.own);
  return MenuReturn::Top;
}

MenuReturn Redraw(Visit&) { return MenuReturn::Top; }

MenuReturn ToggleExpert(Visit& visit) {
  visit.expert = !visit.expert;
  return MenuReturn::Top;
}

MenuReturn BuyCondoms(Visit& visit) {
  CommandArgs args{.ArgWord = "CONDOM", .ArgMoney = visit.own.Cash, .ArgNumber = visit.own.Condoms};
  DoCommand(visit, args);
  visit.own.Cash = args.ArgMoney;
  visit.own.Condoms = args.ArgNumber;
  return MenuReturn::Top;
}

MenuReturn HireThugs(Visit& visit) {
  CommandArgs args{.ArgWord = "GETGUARD", .ArgMoney = visit.own.Cash, .ArgNumber = visit.own.Thugs};
  DoCommand(visit, args);
  visit.own.Thugs = args.ArgNumber;
  visit.own.Cash = args.ArgMoney;
  return MenuReturn::Top;
}

MenuReturn Messages(Visit& visit) {
  CommandArgs args{
      .ArgWord = "MESSAGE", .ArgText = MessageFileName(visit.record_number), .ArgAlias = visit.own.Alias};
  DoCommand(visit, args);
  return MenuReturn::Top;
}

MenuReturn PayOff(Visit& visit) {
  CommandArgs args{.ArgWord = "PAYOFF",
                   .ArgMoney = visit.own.Cash,
                   .ArgMoney2 = visit.own.PaidOff,
                   .ArgNumber = visit.own.Level};
  DoCommand(visit, args);
  visit.own.Cash = args.ArgMoney;
  visit.own.PaidOff = args.ArgMoney2;
  return MenuReturn::Top;
}

MenuReturn Upgrade(Visit& visit) {
  CommandArgs args{.ArgWord = "UPGRADE", .ArgMoney = visit.own.Cash, .ArgNumber = visit.own.Level};
  DoCommand(visit, args);
  // Only a bought level changes the record; leaving the shop changes nothing.
  if (args.ArgNumber > visit.own.Level) {
    visit.own.Level = args.ArgNumber;
    visit.own.PaidOff = Money{};
    visit.own.Cash = args.ArgMoney;
  }
  return MenuReturn::Top;
}

MenuReturn Quit(Visit& visit) { EndOfVisit(visit); }

}  // namespace corvanta
