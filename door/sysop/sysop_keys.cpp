#include "door/sysop/sysop_keys.h"

#include <cstdint>

#include "door/ending/exit_door.h"
#include "door/keys/key_decoder.h"
#include "door/prompts/input.h"
#include "door/rendering/status_display.h"
#include "door/rendering/sysop_console.h"
#include "door/sysop/chat.h"
#include "door/sysop/sysop_shell.h"

namespace corvanta {
namespace {

constexpr int kEscape = 27;
constexpr int16_t kTimeStep = 5;

// A sysop key's action; true when it ends the prompt that read the key.
using SysopKeyAction = bool (*)(Door& door);

struct SysopKeyBinding {
  int key;  // a byte, or kExtendedKey + the PC scan code
  SysopKeyAction action;
};

// The sysop's adjustment counts against the caller: less of it is more time.
bool AddTime(Door& door) {
  door.state.SysopAdjustment = static_cast<int16_t>(door.state.SysopAdjustment - kTimeStep);
  UpdateTimeAndStatus(door);
  return false;
}

bool SubtractTime(Door& door) {
  door.state.SysopAdjustment = static_cast<int16_t>(door.state.SysopAdjustment + kTimeStep);
  UpdateTimeAndStatus(door);
  return false;
}

bool RaiseLevel(Door& door) {
  ++door.state.SecurityLevel;
  UpdateTimeAndStatus(door);
  return false;
}

bool LowerLevel(Door& door) {
  --door.state.SecurityLevel;
  UpdateTimeAndStatus(door);
  return false;
}

bool HelpKey(Door& door) {
  ToggleHelp(door);
  return false;
}

// The BBS flags go back in the drop file; the help display shows their new state.
bool TogglePrinter(Door& door) {
  door.state.PrinterOn = !door.state.PrinterOn;
  DrawHelpDisplay(door);
  return false;
}

bool TogglePageBell(Door& door) {
  door.state.PageBell = !door.state.PageBell;
  DrawHelpDisplay(door);
  return false;
}

bool ToggleCallerAlarm(Door& door) {
  door.state.CallerAlarm = !door.state.CallerAlarm;
  DrawHelpDisplay(door);
  return false;
}

bool Shell(Door& door) {
  SysopShell(door);
  return false;
}

// Throw the caller out, with the goodbye texts.
bool Dump(Door& door) { ExitDoor(door, "Y", VisitEnd::SysopDumped); }

// Off: the whole local screen is the sysop's again. On: the status rows come back.
bool ToggleLocalDisplay(Door& door) {
  if (door.state.LocalDisplay) {
    UseWholeLocalScreen(door);
    door.state.LocalDisplay = false;
  } else {
    door.state.LocalDisplay = true;
    UpdateTimeAndStatus(door);
  }
  return false;
}

bool Chat(Door& door) {
  if (!door.state.ChatActive) SysopChat(door);
  return false;
}

// PCBoard's "next" flag: set to `flag`, or cleared when it already was; other BBS types
// have no such flag, and the key only redraws the status display.
void ToggleNextFlag(Door& door, char flag) {
  DoorState& s = door.state;
  if (IsPcboardType(s)) s.SysopNextFlag = s.SysopNextFlag == flag ? ' ' : flag;
  if (s.LocalDisplay) UpdateTimeAndStatus(door);
}

bool NextFlagX(Door& door) {
  ToggleNextFlag(door, 'X');
  return false;
}

bool NextFlagN(Door& door) {
  ToggleNextFlag(door, 'N');
  return false;
}

// ESC ends a chat line (and so the chat); outside a chat it is an ordinary key.
bool EndChatLine(Door& door) { return door.state.ChatActive; }

constexpr SysopKeyBinding kSysopKeys[] = {
    // Time and security level.
    {kExtendedKey + kScanUp, AddTime},
    {kExtendedKey + kScanDown, SubtractTime},
    {kExtendedKey + kScanRight, RaiseLevel},
    {kExtendedKey + kScanLeft, LowerLevel},
    // The displays and the BBS's flags.
    {kExtendedKey + kScanHome, HelpKey},
    {kExtendedKey + kScanF3, TogglePrinter},
    {kExtendedKey + kScanF4, TogglePageBell},
    {kExtendedKey + kScanF7, ToggleCallerAlarm},
    {kExtendedKey + kScanF9, ToggleLocalDisplay},
    {kExtendedKey + kScanAltX, NextFlagX},
    {kExtendedKey + kScanAltN, NextFlagN},
    // Taking over the visit.
    {kExtendedKey + kScanF5, Shell},
    {kExtendedKey + kScanF8, Dump},
    {kExtendedKey + kScanF10, Chat},
    {kEscape, EndChatLine},
};

}  // namespace

// PromptInput offers every local key here after taking a printable one as typing; keys
// without an action do nothing.
bool HandleSysopKey(Door& door, int key) {
  for (const SysopKeyBinding& binding : kSysopKeys) {
    if (binding.key == key) return binding.action(door);
  }
  return false;
}

void ToggleHelp(Door& door) {
  if (door.state.HelpShowing) {
    UpdateTimeAndStatus(door);
  } else {
    DrawHelpDisplay(door);
  }
}

}  // namespace corvanta
