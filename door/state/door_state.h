// The framework's one record of the visit, with the field names the whole door uses.
#pragma once

#include <cstdint>
#include <string>

#include "door/state/drop_data.h"

namespace corvanta {

struct DoorState {
  // Identity handed in by the game.
  std::string GameTitle;
  std::string VersionText;
  std::string ShortName;
  int16_t InactivityLimit = 240;

  // Terminal output.
  int16_t CursorRow = 1;
  int16_t CursorColumn = 1;
  bool AnsiEnabled = true;
  bool ColourEnabled = true;
  bool LocalDisplay = true;
  bool LocalOnly = false;  // what the drop file says (its write-back, the status line)
  // Someone calls through the connection: every visit started with a drop file, whatever it
  // says of the port. Only a LOCAL visit has no caller; then the sysop plays at the console.
  bool RemoteCaller = true;
  bool MarkupSuppressed = false;
  bool Utf8Caller = false;  // send UTF-8 instead of CP437 to the caller
  bool TelnetMode = false;  // the connection is a raw telnet stream
  bool DoorServer = false;  // a member BBS's caller over rlogin: no drop file

  // Input and supervision.
  std::string Answer;
  bool PromptTimedOut = false;  // the last answer "-1" came from the prompt's own time limit
  int32_t LastActivity = 0;
  int16_t MinutesLeft = 0;
  bool ChatActive = false;
  int16_t ChatStartMinute = 0;  // a running chat's minutes are not charged to the caller
  bool NoFinalNewline = false;
  bool HelpShowing = false;

  // Start-up and drop file.
  std::string CommandLine;
  int16_t DropType = 0;  // 1..10 as the formats' table, 11 DOOR32.SYS
  std::string DropPath;  // upper case, for choosing the type only
  std::string DropPathAsWritten;
  std::string BbsName;
  std::string SysopFirstName, SysopLastName, SysopName;
  std::string UserName;
  std::string FirstName;
  std::string Speed;
  std::string PortSpeed;
  int16_t ComPort = 0;
  int16_t Irq = 0;
  bool UseFossil = false;
  int16_t Node = 1;
  int32_t SecurityLevel = 0;
  int16_t MinutesAllowed = 0;
  std::string LogonTime;
  int16_t LogonMinute = 0;
  int16_t DoorStartMinute = 0;
  int16_t SysopAdjustment = 0;
  int16_t MinutesWithheld = 0;
  int16_t MinutesUsed = 0;
  int16_t MinutesOnline = 0;
  int32_t TimesOn = 0;
  int32_t Uploads = 0;
  int32_t Downloads = 0;
  std::string LastCallDate;
  bool ErrorCorrected = false;
  bool PrinterOn = false;
  bool PageBell = false;
  bool CallerAlarm = false;
  char SysopNextFlag = ' ';
  bool IsSysop = false;
  bool StatusLineOff = false;
  bool WrittenBack = false;

  DropData Drop;
};

}  // namespace corvanta
