#include "door/ending/exit_door.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_pcboard.h"
#include "door/ending/error_report.h"
#include "door/ending/visit_end.h"
#include "door/rendering/local_screen.h"
#include "door/rendering/output.h"
#include "door/rendering/sysop_console.h"
#include "door/system/file_layer.h"
#include "door/system/record_file.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

constexpr int16_t kLocationWriteBack = 140;
constexpr int16_t kTypePcboardSys = 1, kTypeUsersSys = 2;

// Blanks that centre a text on a terminal without cursor addressing: 80 less the text's
// length (at most 78), halved, a half going to the even neighbour.
std::string CentringBlanks(size_t length) {
  const int spare = 80 - static_cast<int>(std::min<size_t>(length, 78));
  int half = spare / 2;
  if (spare % 2 != 0 && half % 2 != 0) ++half;
  return std::string(static_cast<size_t>(half), ' ');
}

// One goodbye line: centred by the terminal with ANSI, by leading blanks without.
void GoodbyeLine(Door& door, const std::string& marked, size_t plain_length, int16_t fg, bool newline) {
  const int16_t nl = newline ? 1 : 0;
  if (door.state.AnsiEnabled) {
    ShowText(door, marked, {.fg = fg, .newline = nl, .centre = 1, .markup = 1});
  } else {
    ShowText(door, CentringBlanks(plain_length) + marked, {.fg = fg, .newline = nl, .markup = 1});
  }
}

// The thank-you and the BBS reloading, for a caller who is still there.
void SayGoodbye(Door& door) {
  const DoorState& s = door.state;
  NewLines(door, 1);
  GoodbyeLine(door, "Thank you for using ^" + s.GameTitle + "^",
              std::string("Thank you for using ").size() + s.GameTitle.size(), 14, true);
  NewLines(door, 1);
  const std::string bbs = Trim(s.BbsName);
  GoodbyeLine(door, "Please wait while |" + bbs + "| reloads.",
              std::string("Please wait while ").size() + bbs.size() + std::string(" RELOADS.").size(), 11,
              false);
  ShowText(door, " ", {.fg = 15, .newline = 1});
}

// PCBoard's caller record goes back into the shared users file in place, first.
void WriteUsersFileRecord(const DoorState& s) {
  const std::optional<uint64_t> offset = UsersRecordOffset(s.Drop.users_record_number);
  if (s.Drop.users_file_path.empty() || !offset) return;
  WriteRecordAt(s.Drop.users_file_path, *offset, WriteUsersRecord(s));
}

// Every file of the format, in the order the BBS expects them.
void WriteDropFiles(Door& door, const DropFormat& format) {
  const DoorState& s = door.state;
  const ClockTime now = door.clock.Now();
  if (format.type == kTypePcboardSys || format.type == kTypeUsersSys) WriteUsersFileRecord(s);
  if (format.type == kTypeUsersSys) {
    WriteFileAtomic(PcboardSysBesideUsersSys(s.DropPathAsWritten), WritePcboardSys(s, now));
  }
  WriteFileAtomic(s.DropPathAsWritten, format.write(s, now));
}

// The drop file goes back once per visit, with the minutes left as of now.
void WriteBack(Door& door) {
  DoorState& s = door.state;
  // A door-server visit came without a drop file: there is none to go back.
  if (s.WrittenBack || s.DoorServer) return;
  s.WrittenBack = true;
  const DropFormat* format = ChooseDropFormat(s.DropPath);
  if (format == nullptr || format->type != s.DropType) {
    LocalBeep(door);
    LocalClear(door);
    LocalBigError(door);
    LocalLine(door, {{.text = "Error writing System File!!"}}, {.row = 20, .column = 20});
    Delay(door, 4);
    return;
  }
  if (format->write == nullptr) return;
  AccountTime(door);
  try {
    WriteDropFiles(door, *format);
  } catch (const FileError& e) {
    // The BBS learns nothing of the minutes used: the caller and the sysop hear why.
    ShowText(door, "The door could not write back to the BBS. Please tell the sysop.",
             {.fg = 15, .newline = 1});
    std::fprintf(stderr, "corvant: %s\n", e.what());
    if (door.on_failure) door.on_failure(e.what());
    ReportError(door, static_cast<int16_t>(e.code), kLocationWriteBack);
  }
}

}  // namespace

void ExitDoor(Door& door, std::string mode, VisitEnd why) {
  AnnounceVisitEnd(door, why);
  DoorState& s = door.state;
  // A LOCAL visit has neither a caller to thank nor a drop file to give back.
  if (!s.RemoteCaller) {
    door.ToLocal("\r\nReturning you to DOS\r\n");
    throw DoorExit{0};
  }
  if (Upper(mode) == "Y") SayGoodbye(door);
  WriteBack(door);
  door.Flush();
  door.transport.Close();
  throw DoorExit{0};
}

}  // namespace corvanta
