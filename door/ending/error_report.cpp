#include "door/ending/error_report.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "door/ending/visit_end.h"
#include "door/rendering/local_screen.h"
#include "door/rendering/output.h"
#include "door/system/file_layer.h"
#include "door/text/number_text.h"

namespace corvanta {
namespace {

struct ErrorEntry {
  int16_t code;
  const char* text;
};
constexpr std::array<ErrorEntry, 22> kErrorTexts = {{
    {5, "Illegal Function Call"},
    {6, "Overflow"},
    {7, "Out of Memory"},
    {9, "Subscript out of range"},
    {11, "Division by Zero"},
    {13, "Type Mismatch"},
    {14, "Out of String Space"},
    {24, "Device Timeout"},
    {52, "Bad File Number"},
    {53, "File not found"},
    {54, "Bad File Mode"},
    {55, "File already OPEN"},
    {57, "Device I/O Error"},
    {58, "File Already Exists"},
    {61, "Disk Full"},
    {62, "Input Past End"},
    {63, "Bad record number"},
    {64, "Bad file name"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

constexpr const char* kErrorLog = "QUORVEX.ERR";

// Failures while the drop file is chosen and read: the door is not talking to the caller
// yet, so the report goes to the local screen only.
bool IsStartUpLocation(int16_t location) { return location % 10 == 0 && location >= 10 && location <= 70; }

}  // namespace

const char* ErrorText(int16_t code) {
  for (const ErrorEntry& e : kErrorTexts) {
    if (e.code == code) return e.text;
  }
  return "Undefined error";
}

int16_t ErrorCodeFor(const std::exception& failure) {
  if (const auto* e = dynamic_cast<const FileError*>(&failure)) return static_cast<int16_t>(e->code);
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return 7;
  if (const auto* e = dynamic_cast<const std::system_error*>(&failure)) {
    if (e->code().category() == std::generic_category() || e->code().category() == std::system_category()) {
      return static_cast<int16_t>(ErrorCodeFor(e->code().value()));
    }
    return 57;
  }
  // A string or table grown past its limit, an index outside it, a number too large.
  if (dynamic_cast<const std::length_error*>(&failure) != nullptr) return 14;
  if (dynamic_cast<const std::out_of_range*>(&failure) != nullptr) return 9;
  if (dynamic_cast<const std::overflow_error*>(&failure) != nullptr) return 6;
  if (dynamic_cast<const std::range_error*>(&failure) != nullptr) return 6;
  // Anything else is an operation handed what it cannot work on.
  return 5;
}

std::string ErrorLogLine(int16_t code, int16_t location, const ClockTime& when) {
  return "Quorvex: ERROR # " + PrintNumber(code) + " in Line" + PrintNumber(location) + " ON " +
         DateText(when) + " AT " + TimeText(when);
}

void ReportError(Door& door, int16_t code, int16_t location) {
  AnnounceVisitEnd(door, VisitEnd::Error);
  if (IsStartUpLocation(location)) {
    door.state.LocalOnly = true;
    door.state.LocalDisplay = true;
  }
  LocalClear(door);
  LocalBeep(door);
  LocalBigError(door);
  LocalLine(door,
            {{.text = ErrorText(code), .fg = 12, .blink = true}, {.text = "  Aborting.......", .fg = 15}},
            {.row = 20, .column = 20});
  DelayOrLocalKey(door, 2);
  try {
    AppendToFile(kErrorLog, ErrorLogLine(code, location, door.clock.Now()) + "\r\n");
  } catch (const FileError& e) {
    // The program ends all the same; the BBS's log is the last place left to say why.
    std::fprintf(stderr, "%s: %s\n", kErrorLog, e.what());
  }
  throw DoorExit{1};
}

}  // namespace corvanta
