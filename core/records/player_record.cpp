#include "core/records/player_record.h"

#include <cmath>
#include <limits>

#include "core/records/value_line.h"
#include "door/file_layer.h"
#include "door/text.h"

namespace corvanta {

bool GirlSlot::IsEmpty() const { return Upper(GirlName) == "EMPTY"; }

std::string RecordFileName(int record_number) { return std::to_string(record_number) + ".REC"; }

std::string MessageFileName(int record_number) { return std::to_string(record_number) + ".MSG"; }

PlayerRecord LoadPlayerRecord(int record_number) {
  std::string name = RecordFileName(record_number);
  std::optional<std::string> text;
  try {
    text = ReadFile(name);
  } catch (const FileError& e) {
    throw GameFileError(name + ": " + e.what());
  }
  if (!text) throw GameFileError(name + ": the file is missing");
  return ParsePlayerRecord(name, *text);
}

PlayerRecord ParsePlayerRecord(const std::string& file_name, const std::string& text) {
  ValueReader in(file_name, SplitLines(text));
  PlayerRecord r;
  r.Alias = in.PlainLine();
  r.LastPlayed = in.PlainLine();
  r.DaysLeft = in.Float();
  r.VisitsPerDay = in.Float();
  r.RealName = in.PlainLine();
  r.Phrase = in.PlainLine();
  for (GirlSlot& girl : r.Girls) {
    girl.GirlName = in.Text();
    girl.GirlRating = in.Float();
    girl.GirlDiseased = in.Text();
    girl.GirlWorth = in.Float();
    girl.GirlEarned = in.Currency();
  }
  r.Condoms = in.Float();
  r.Cash = in.Currency();
  r.Level = in.Float();
  r.Thugs = in.Float();
  r.OpenSlots = in.Float();
  r.PaidOff = in.Currency();
  r.CovertLeft = in.Float();
  r.RestartFlag = in.PlainLine();
  return r;
}

std::string FormatPlayerRecord(const PlayerRecord& r) {
  std::vector<std::string> lines = {
      r.Alias, r.LastPlayed, ValueNumber(r.DaysLeft), ValueNumber(r.VisitsPerDay), r.RealName, r.Phrase};
  for (const GirlSlot& girl : r.Girls) {
    lines.push_back(ValueLine({Quoted(girl.GirlName), ValueNumber(girl.GirlRating), Quoted(girl.GirlDiseased),
                               ValueNumber(girl.GirlWorth), ValueMoney(girl.GirlEarned)}));
  }
  lines.push_back(ValueNumber(r.Condoms));
  lines.push_back(ValueMoney(r.Cash));
  lines.push_back(ValueNumber(r.Level));
  lines.push_back(ValueNumber(r.Thugs));
  lines.push_back(ValueNumber(r.OpenSlots));
  lines.push_back(ValueMoney(r.PaidOff));
  lines.push_back(ValueNumber(r.CovertLeft));
  lines.push_back(r.RestartFlag);
  return JoinCrLf(lines);
}

void SavePlayerRecord(int record_number, const PlayerRecord& record) {
  std::string name = RecordFileName(record_number);
  FileLock lock(name);
  WriteFileAtomic(name, FormatPlayerRecord(record));
}

Money Score(const PlayerRecord& record) {
  return record.Cash + Money::FromDouble(5000.0 * record.Level) + Money::FromDouble(1000.0 * record.Thugs);
}

int32_t ScoreForTopTen(const PlayerRecord& record) {
  // Rounded as the integer conversion of the game rounds: to nearest, halves to even.
  double dollars = std::nearbyint(Score(record).ToDouble());
  if (dollars >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (dollars <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(dollars);
}

}  // namespace corvanta
