#include "door/start_up/door_init.h"

#include <string>

#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_pcboard.h"
#include "door/ending/error_report.h"
#include "door/prompts/input.h"
#include "door/rendering/local_screen.h"
#include "door/rendering/output.h"
#include "door/server/door_server.h"
#include "door/server/door_server_caller.h"
#include "door/start_up/command_line.h"
#include "door/start_up/door_config.h"
#include "door/sysop/sysop_keys.h"
#include "door/system/file_layer.h"
#include "door/system/hangup_signals.h"
#include "door/system/record_file.h"
#include "door/text/environment.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// Error locations of start-up beside the readers' own.
constexpr int16_t kLocationDropChoice = 10;    // reading corvant.cfg
constexpr int16_t kLocationPcboardFiles = 60;  // PCBOARD.DAT and the users file
constexpr int16_t kTypePcboardSys = 1, kTypeUsersSys = 2, kTypeUserinfo = 8, kTypeGtuser = 9;

// Start-up cannot go on; nothing was changed, so nothing is written back.
[[noreturn]] void EndAtOnce() { throw DoorExit{1}; }

// The sysop plays at his own keyboard: no configuration, no drop file.
void LocalVisitSetUp(DoorState& s, const ClockTime& now) {
  s.UserName = "SysOp";
  s.FirstName = "SysOp";
  s.MinutesAllowed = 999;
  s.TimesOn = 1;
  s.BbsName = "Local";
  s.ComPort = 1;
  s.IsSysop = true;
  s.LocalOnly = true;
  s.RemoteCaller = false;
  s.Node = 1;
  s.LocalDisplay = true;
  s.LogonTime = HourMinuteText(now);
  s.LogonMinute = MinuteOfDay(now);
  const std::string today = DateText(now);  // MM-DD-YYYY
  s.LastCallDate = today.substr(0, 2) + today.substr(3, 2) + today.substr(8, 2);
  s.Speed = "LOCAL";
  s.PortSpeed = "LOCAL";
  s.AnsiEnabled = true;
  s.ColourEnabled = true;
}

// The command line named no configuration file.
[[noreturn]] void NoConfigurationFile(Door& door) {
  LocalClear(door);
  LocalBeep(door);
  LocalBigError(door);
  LocalLine(door, {{.text = "No Configuration file has been specified!"}}, {.row = 20, .column = 20});
  Delay(door, 3);
  EndAtOnce();
}

// corvant.cfg names a drop file of no kind the door knows.
[[noreturn]] void UnknownDropFile(Door& door) {
  LocalBeep(door);
  LocalLine(door, {});
  LocalLine(door, {{.text = "Configuration error!  You must specify the path to one of the following:"}});
  LocalLine(door, {{.text = "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,"}});
  LocalLine(door, {{.text = "DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS, or DOOR32.SYS."}});
  Delay(door, 3);
  EndAtOnce();
}

// The BBS wrote no drop file where corvant.cfg says. The path goes to the BBS's log first, as
// the report names no file; without a sysop to read the screen nothing waits before the report.
[[noreturn]] void DropFileMissing(Door& door, const std::string& path, int16_t location) {
  LogLine(door, "File not found: " + path + " (the drop file the configuration file names)");
  LocalClear(door);
  LocalBeep(door);
  LocalLine(door, {{.text = "Error reading System File!!", .fg = 12}}, {.row = 19, .column = 20});
  if (door.console != nullptr) DelayOrLocalKey(door, 3);
  ReportError(door, 53, location);
}

// The bytes of a file start-up cannot do without; a failure is reported at `location`.
std::optional<std::string> ReadNeeded(Door& door, const std::string& path, int16_t location) {
  try {
    return ReadFile(path);
  } catch (const FileError& e) {
    ReportError(door, static_cast<int16_t>(e.code), location);
  }
}

// A drop file whose lines are not its format's (a DOOR.SYS under the name DOOR32.SYS, an
// empty file): refused in one line before any of it is believed, and nothing is written back.
[[noreturn]] void DropFileRefused(Door& door, const std::string& path, const DropFormat& format,
                                  const std::string& why) {
  const std::string line = path + " is not a " + std::string(DropFormatName(format)) + " file: " + why;
  LocalLine(door, {{.text = line}});
  // The BBS's log hears of it even when a sysop console shows the line.
  if (door.console != nullptr) LogLine(door, line);
  throw VisitRefused{line};
}

// A drop file of the format: missing is the "Error reading System File!!" report.
std::string ReadDropBytes(Door& door, const std::string& path, const DropFormat& format) {
  std::optional<std::string> bytes = ReadNeeded(door, path, format.location);
  if (!bytes) DropFileMissing(door, path, format.location);
  if (std::optional<std::string> why = DropFileMisfit(format, *bytes))
    DropFileRefused(door, path, format, *why);
  return *bytes;
}

// corvant.cfg; missing or unreadable, it is the error report.
DoorConfig ReadDoorConfig(Door& door, const std::string& path) {
  std::optional<std::string> text = ReadNeeded(door, path, kLocationDropChoice);
  if (!text) ReportError(door, 53, kLocationDropChoice);
  return ParseDoorConfig(*text, SystemEnvironment);
}

// PCBoard leaves the speed blank when no caller is on the node: there is no visit.
void EndUnlessSpeed(const DoorState& s) {
  if (Trim(s.Speed).empty()) EndAtOnce();
}

// The PCBOARD.SYS beside USERS.SYS; a short one ends the visit.
void ReadPcboardSysBeside(Door& door, const ClockTime& now) {
  const std::string path = PcboardSysBesideUsersSys(door.state.DropPathAsWritten);
  std::optional<std::string> bytes = ReadNeeded(door, path, kLocationPcboardFiles);
  if (!bytes || bytes->size() < kPcboardSysSize) {
    LocalBeep(door);
    LocalLine(door, {{.text = "Error reading PCBOARD.SYS"}});
    DelayOrLocalKey(door, 4);
    EndAtOnce();
  }
  ReadPcboardSys(*bytes, door.state, now);
}

// The caller's record of the users file that PCBOARD.DAT names.
void ReadUsersFileRecord(Door& door) {
  DoorState& s = door.state;
  const std::string pcbdat = SystemEnvironment("PCBDAT");
  const std::string dat_path =
      PcboardDatPath(s.DropPathAsWritten, s.DropType, pcbdat.empty() ? nullptr : pcbdat.c_str());
  std::optional<std::string> dat = ReadNeeded(door, dat_path, kLocationPcboardFiles);
  if (!dat) ReportError(door, 53, kLocationPcboardFiles);
  const std::string users_path = UsersFilePath(*dat);
  if (users_path.empty()) ReportError(door, 64, kLocationPcboardFiles);
  const std::optional<uint64_t> offset = UsersRecordOffset(s.Drop.users_record_number);
  if (!offset) ReportError(door, 63, kLocationPcboardFiles);
  std::optional<std::string> record;
  try {
    record = ReadRecordAt(users_path, *offset, kUsersRecordSize);
  } catch (const FileError& e) {
    ReportError(door, static_cast<int16_t>(e.code), kLocationPcboardFiles);
  }
  if (!record) ReportError(door, 53, kLocationPcboardFiles);
  // A record number past the end of the users file: writing it back would make up a record.
  if (record->size() < kUsersRecordSize) ReportError(door, 63, kLocationPcboardFiles);
  ReadUsersRecord(*record, s);
  s.Drop.users_file_path = users_path;
}

// The drop file of the chosen format, with the files that some formats bring along.
void ReadDropFile(Door& door, const DropFormat& format, const DoorConfig& config) {
  DoorState& s = door.state;
  const ClockTime now = door.clock.Now();
  if (format.type == kTypeUserinfo) {
    const std::string door_sys = DoorSysBesideUserinfo(s.DropPathAsWritten);
    ReadDoorSys(ReadDropBytes(door, door_sys, *ChooseDropFormat("DOOR.SYS")), s, now);
  }
  format.read(ReadDropBytes(door, s.DropPathAsWritten, format), s, now);
  if (format.type == kTypeUsersSys) ReadPcboardSysBeside(door, now);
  if (format.type == kTypePcboardSys || format.type == kTypeUsersSys) {
    EndUnlessSpeed(s);
    ReadUsersFileRecord(door);
  }
  if (format.type == kTypeGtuser) {
    s.ComPort = config.GtUserComPort;
    s.Node = config.GtUserNode;
  }
}

// Open the caller's connection; one that cannot be used is said so and the visit goes on.
void OpenConnection(Door& door) {
  // What was shown before the connection opened never reached the caller, and still does not.
  door.Flush();
  if (door.transport.Open()) return;
  ClearScreen(door);
  ShowText(door, "Fossil driver not initialized!",
           {.fg = 12, .blink = 1, .row = 10, .newline = 1, .centre = 1});
  // Shown to an absent caller; the BBS's log is where someone will read it.
  if (door.console == nullptr) LocalLine(door, {{.text = "Fossil driver not initialized!"}});
  Delay(door, 5);
}

}  // namespace

void DoorInit(Door& door) {
  door.on_sysop_key = HandleSysopKey;
  DoorState& s = door.state;
  const ClockTime now = door.clock.Now();
  s.SysopAdjustment = 0;
  s.DoorStartMinute = MinuteOfDay(now);
  s.LastActivity = SecondsSinceMidnight(now);

  const CommandLineOptions options = ParseCommandLine(s.CommandLine, SystemEnvironment);
  s.Irq = options.irq;
  s.UseFossil = options.fossil;
  s.TelnetMode = options.telnet;
  s.Utf8Caller = options.utf8;

  if (options.local) {
    LocalVisitSetUp(s, now);
  } else if (options.rlogin) {
    DoorServerSetUp(door, now, options.member);
  } else {
    if (options.config_path.empty()) NoConfigurationFile(door);
    const DoorConfig config = ReadDoorConfig(door, options.config_path);
    s.DropPath = config.DropPath;
    s.DropPathAsWritten = config.DropPathAsWritten;
    s.BbsName = config.BbsName;
    s.SysopFirstName = config.SysopFirstName;
    s.SysopLastName = config.SysopLastName;
    s.SysopName = config.SysopFirstName + " " + config.SysopLastName;
    const DropFormat* format = ChooseDropFormat(s.DropPath);
    if (format == nullptr) UnknownDropFile(door);
    s.DropType = format->type;
    ReadDropFile(door, *format, config);
    s.UserName = DropFileUserName(s.UserName);
  }

  if (s.FirstName.empty() && s.UserName.find(' ') != std::string::npos) {
    s.FirstName = s.UserName.substr(0, s.UserName.find(' '));
  }
  // A drop file that says local decides what goes back to the BBS, never where the caller
  // is: BBS packages write COM0: or comm type 0 for callers on standard input and output.
  s.LocalOnly = s.Speed == "LOCAL";
  ClearScreen(door);
  if (!s.RemoteCaller) return;
  OpenConnection(door);
  // A caller who hung up while the door was starting is a carrier loss before anything else.
  if (HangupSignalled()) CarrierLost(door);
}

}  // namespace corvanta
