#include "door/drop_files/drop_pcboard.h"

#include "door/drop_files/drop_lines.h"
#include "door/text/text.h"

namespace corvanta {

namespace {

constexpr int16_t kUsersSysType = 2;

// A record at least `size` bytes long; a short one is filled out with zero bytes.
std::string Padded(std::string_view bytes, size_t size) {
  std::string record(bytes);
  if (record.size() < size) record.resize(size, '\0');
  return record;
}

// A fixed-width field as text, zero bytes as blanks.
std::string FieldBytes(const std::string& record, size_t offset, size_t width) {
  std::string text = record.substr(offset, width);
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

// A fixed-width text field, trimmed.
std::string FieldText(const std::string& record, size_t offset, size_t width) {
  return Trim(FieldBytes(record, offset, width));
}

uint8_t ByteAt(const std::string& record, size_t offset) { return static_cast<uint8_t>(record[offset]); }

int16_t Int16At(const std::string& record, size_t offset) {
  return static_cast<int16_t>(ByteAt(record, offset) | ByteAt(record, offset + 1) << 8);
}

int32_t Int32At(const std::string& record, size_t offset) {
  uint32_t low = static_cast<uint16_t>(Int16At(record, offset));
  uint32_t high = static_cast<uint16_t>(Int16At(record, offset + 2));
  return static_cast<int32_t>(low | high << 16);
}

bool FlagAt(const std::string& record, size_t offset) { return record.compare(offset, 2, "-1") == 0; }

// Left-aligned, padded with blanks or cut to the field.
void PutText(std::string& record, size_t offset, size_t width, std::string_view text) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  record.replace(offset, width, field);
}

void PutByte(std::string& record, size_t offset, int64_t value) {
  record[offset] = static_cast<char>(ClampTo<uint8_t>(value));
}

void PutUint16(std::string& record, size_t offset, uint16_t value) {
  record[offset] = static_cast<char>(value & 0xff);
  record[offset + 1] = static_cast<char>(value >> 8);
}

void PutInt16(std::string& record, size_t offset, int64_t value) {
  PutUint16(record, offset, static_cast<uint16_t>(ClampTo<int16_t>(value)));
}

void PutInt32(std::string& record, size_t offset, int32_t value) {
  PutUint16(record, offset, static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xffff));
  PutUint16(record, offset + 2, static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16));
}

// A YYMMDD date as MM-DD-YY.
std::string DashedFromYymmdd(const std::string& yymmdd) {
  return yymmdd.substr(2, 2) + "-" + yymmdd.substr(4, 2) + "-" + yymmdd.substr(0, 2);
}

// An MM-DD-YY date as YYMMDD.
std::string YymmddFromDashed(std::string date) {
  date.resize(8, ' ');
  return date.substr(6, 2) + date.substr(0, 2) + date.substr(3, 2);
}

}  // namespace

// Read PCBOARD.SYS into the door state, keeping the whole file for the write-back.
void ReadPcboardSys(std::string_view bytes, DoorState& state, const ClockTime&) {
  const bool users_sys_visit = state.DropType == kUsersSysType;
  std::string record = Padded(bytes, kPcboardSysSize);
  state.LocalDisplay = FlagAt(record, 0);
  state.PrinterOn = FlagAt(record, 2);
  state.PageBell = FlagAt(record, 4);
  state.CallerAlarm = FlagAt(record, 6);
  state.SysopNextFlag = record[8];
  state.ErrorCorrected = FlagAt(record, 9);
  bool graphics = record[11] == 'Y';
  state.Drop.pcboard.graphics = graphics ? "Y" : "N";
  state.ColourEnabled = graphics;
  state.PortSpeed = FieldText(record, 13, 5);
  state.Speed = Upper(FieldText(record, 18, 5));
  state.Drop.users_record_number = Int16At(record, 23);
  state.IsSysop = state.Drop.users_record_number == 1;
  state.FirstName = FieldText(record, 25, 15);
  state.LogonMinute = Int16At(record, 52);
  if (!users_sys_visit) state.MinutesOnline = Int16At(record, 54);
  state.LogonTime = FieldText(record, 56, 5);
  state.Drop.pcboard.download_limit_bytes = int32_t{Int16At(record, 63)} * 1024;
  if (!users_sys_visit) state.UserName = FieldText(record, 84, 25);
  state.MinutesAllowed = Int16At(record, 109);
  state.Node = ByteAt(record, 111);
  char port = record[125];
  state.ComPort = port >= '0' && port <= '9' ? static_cast<int16_t>(port - '0') : 0;
  state.Drop.record = std::move(record);
}

// PCBOARD.SYS as read, with the sysop's toggles, the time and the download limit put back.
std::string WritePcboardSys(const DoorState& state, const ClockTime&) {
  std::string record = Padded(state.Drop.record, kPcboardSysSize);
  PutText(record, 0, 2, PcboardFlag(state.LocalDisplay));
  PutText(record, 2, 2, PcboardFlag(state.PrinterOn));
  PutText(record, 4, 2, PcboardFlag(state.PageBell));
  PutText(record, 6, 2, PcboardFlag(state.CallerAlarm));
  record[8] = state.SysopNextFlag;
  PutText(record, 11, 1, state.Drop.pcboard.graphics.empty() ? "N" : state.Drop.pcboard.graphics);
  PutInt16(record, 54, state.MinutesOnline);
  PutInt16(record, 63, state.Drop.pcboard.download_limit_bytes / 1024);
  // Trimmed of blanks only: a zero byte in it is not the door's to change.
  if (state.DropType != kUsersSysType) PutText(record, 80, 4, Trim(record.substr(80, 4)));
  PutInt16(record, 109, state.MinutesLeft);
  return record;
}

// Read the first USERS.SYS record into the door state, keeping it for the write-back.
void ReadUsersSys(std::string_view bytes, DoorState& state, const ClockTime&) {
  std::string record = Padded(bytes, kUsersSysSize);
  PcboardCaller& caller = state.Drop.pcboard;
  state.UserName = FieldText(record, 40, 26);
  caller.city = FieldText(record, 66, 25);
  caller.data_phone = FieldText(record, 104, 14);
  caller.home_phone = FieldText(record, 118, 14);
  caller.expert = ByteAt(record, 140) == 1 ? "Y" : "N";
  caller.protocol = FieldText(record, 141, 1);
  state.SecurityLevel = Int16At(record, 145);
  state.TimesOn = Int16At(record, 147);
  caller.page_length = ByteAt(record, 149);
  state.Uploads = Int16At(record, 150);
  state.Downloads = Int16At(record, 152);
  caller.comment = FieldText(record, 158, 31);
  state.Drop.users_sys = std::move(record);
}

// USERS.SYS as read, with the door's fields, the time adjustment and the expiry put back.
std::string WriteUsersSys(const DoorState& state, const ClockTime& now) {
  std::string record = Padded(state.Drop.users_sys, kUsersSysSize);
  const PcboardCaller& caller = state.Drop.pcboard;
  record[39] = '\x01';
  PutText(record, 134, 6, HourMinuteText(now) + " ");
  PutText(record, 141, 1, caller.protocol);
  PutInt16(record, 145, state.SecurityLevel);
  PutByte(record, 149, caller.page_length);
  PutInt16(record, 150, state.Uploads);
  PutInt16(record, 152, state.Downloads);
  // The minutes the sysop took away and the game held back are charged to the caller.
  PutInt16(record, 220, int64_t{Int16At(record, 220)} + state.SysopAdjustment + state.MinutesWithheld);
  PutUint16(record, 222, PcboardDayNumber(caller.expiration));
  // Only the low 16 bits of these two counts are kept, sign-extended on the way back.
  PutInt32(record, 250, static_cast<int16_t>(Int32At(record, 250) & 0xffff));
  PutInt32(record, 254, static_cast<int16_t>(Int32At(record, 254) & 0xffff));
  return record;
}

// Read the caller's users-file record, keeping it for the write-back.
void ReadUsersRecord(std::string_view bytes, DoorState& state) {
  // Exactly one record: it goes back over the same 400 bytes of the users file.
  std::string record = Padded(bytes.substr(0, kUsersRecordSize), kUsersRecordSize);
  PcboardCaller& caller = state.Drop.pcboard;
  state.LastCallDate = DashedFromYymmdd(FieldBytes(record, 87, 6));
  caller.expiration = FieldText(record, 185, 6);
  if (state.DropType != kUsersSysType) {
    caller.city = FieldText(record, 25, 24);
    caller.data_phone = FieldText(record, 61, 13);
    caller.home_phone = FieldText(record, 74, 13);
    caller.expert = FieldText(record, 98, 1);
    caller.protocol = FieldText(record, 99, 1);
    state.SecurityLevel = ByteAt(record, 107);
    state.TimesOn = Int16At(record, 108);
    caller.page_length = ByteAt(record, 110);
    state.Uploads = Int16At(record, 111);
    state.Downloads = Int16At(record, 113);
    caller.comment = FieldText(record, 123, 30);
  }
  state.Drop.users_record = std::move(record);
}

// The users-file record as read, with the caller's details and counts put back.
std::string WriteUsersRecord(const DoorState& state) {
  std::string record = Padded(state.Drop.users_record, kUsersRecordSize);
  const PcboardCaller& caller = state.Drop.pcboard;
  PutText(record, 25, 24, caller.city);
  PutText(record, 61, 13, caller.data_phone);
  PutText(record, 74, 13, caller.home_phone);
  PutText(record, 87, 6, YymmddFromDashed(state.LastCallDate));
  PutText(record, 98, 1, caller.expert);
  PutText(record, 99, 1, caller.protocol);
  PutByte(record, 107, state.SecurityLevel);
  PutInt16(record, 108, state.TimesOn);
  PutByte(record, 110, caller.page_length);
  PutInt16(record, 111, state.Uploads);
  PutInt16(record, 113, state.Downloads);
  PutText(record, 123, 30, caller.comment);
  PutText(record, 185, 6, caller.expiration);
  return record;
}

std::optional<uint64_t> UsersRecordOffset(int32_t record_number) {
  if (record_number < 1) return std::nullopt;
  return static_cast<uint64_t>(record_number - 1) * kUsersRecordSize;
}

std::string UsersFilePath(std::string_view pcboard_dat_text) {
  return ReadDropLines(pcboard_dat_text, 29, Trimming::kTrimmed)[28];
}

std::string PcboardDatPath(std::string_view drop_path, int16_t drop_type, const char* pcbdat) {
  if (pcbdat != nullptr && *pcbdat != '\0') return pcbdat;
  if (drop_type == kUsersSysType) return std::string(WithoutLast(drop_path, 9)) + "PCBOARD.DAT";
  return std::string(WithoutLast(drop_path, 3)) + "DAT";
}

std::string PcboardSysBesideUsersSys(std::string_view users_sys_path) {
  return std::string(WithoutLast(users_sys_path, 9)) + "PCBOARD.SYS";
}

uint16_t PcboardDayNumber(std::string_view yymmdd) {
  constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  std::string date(yymmdd.substr(0, 6));
  date.resize(6, ' ');
  int64_t year = NumberAtStart(date.substr(0, 2)).value_or(0) + 1900;
  int64_t month = NumberAtStart(date.substr(2, 2)).value_or(0);
  int64_t day = NumberAtStart(date.substr(4, 2)).value_or(0);
  int64_t days = (year * 36525 - 69397500) / 100 + day;
  if (month >= 1 && month <= 12) days += kDaysBeforeMonth[month - 1];
  return static_cast<uint16_t>(days);
}

std::string PcboardFlag(bool on) { return on ? "-1" : " 0"; }

}  // namespace corvanta
