/*
 * Reads a player's record file into a PlayerRecord, checks it, writes it back and works out its
 * score. Loading goes from LoadPlayerRecord through ReadPlayerRecord to ParsePlayerRecord, which
 * takes the values in file order and passes the finished record to CheckRecord before anyone sees
 * it. Saving runs FormatPlayerRecord and replaces the file under its lock. The parser and the
 * formatter share one layout, so a field added, moved or quoted differently in one has to change
 * in the other, and in the line numbers CheckRecord reports.
 */
#include "core/records/player_record.h"

#include <cmath>
#include <limits>

#include "core/records/value_line.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {

bool GirlSlot::IsEmpty() const { return Upper(GirlName) == "EMPTY"; }

std::string RecordFileName(int record_number) { return std::to_string(record_number) + ".REC"; }

std::string MessageFileName(int record_number) { return std::to_string(record_number) + ".MSG"; }

PlayerRecord LoadPlayerRecord(int record_number) {
  std::optional<PlayerRecord> record = ReadPlayerRecord(record_number);
  if (!record) throw GameFileError(RecordFileName(record_number) + ": the file is missing");
  return *record;
}

std::optional<PlayerRecord> ReadPlayerRecord(int record_number) {
  std::string name = RecordFileName(record_number);
  std::optional<std::string> text;
  try {
    text = ReadFile(name);
  } catch (const FileError& e) {
    // A failed read becomes a GameFileError rather than an empty result, so a caller never takes
    // an unreadable record for a missing one.
    throw GameFileError(name + ": " + e.what());
  }
  if (!text) return std::nullopt;
  return ParsePlayerRecord(name, *text);
}

namespace {

// Longer texts than these are never typed, drawn or handed over by a BBS.
constexpr size_t kLongestAlias = 20;
constexpr size_t kLongestText = 255;

// Refuse a record value the game never makes, naming the line it stands on.
class RecordCheck {
 public:
  explicit RecordCheck(const std::string& file_name) : file_(file_name) {}

  // The limit itself passes: an alias of 20 characters is accepted, one of 21 is refused.
  void Text(int line, const std::string& field, const std::string& value, size_t longest) const {
    if (value.size() > longest)
      Fail(line, field + " is " + std::to_string(value.size()) + " characters long");
  }
  // A count from `lowest` up to `highest`; a whole one unless the sysop's settings give it.
  void Count(int line, const std::string& field, float value, float lowest, float highest,
             bool whole = true) const {
    // The range test is negated as a whole so that a NaN, for which both comparisons are false, is
    // refused too. With `whole` set, 2.5 fails because its floor is 2.
    if (!(value >= lowest && value <= highest) || (whole && value != std::floor(value))) {
      Fail(line, field + " " + ValueNumber(value) + " is out of range");
    }
  }
  void Amount(int line, const std::string& field, Money value) const {
    if (value < Money{}) Fail(line, field + " " + ValueMoney(value) + " is below 0");
  }
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw GameFileError(file_ + " line " + std::to_string(line) + ": " + what);
  }

 private:
  // Held by reference, so the name passed in must outlive the checker; CheckRecord's parameter
  // does.
  const std::string& file_;
};

constexpr float kMostCount = 1e9f;

void CheckRecord(const std::string& file_name, const PlayerRecord& r) {
  const RecordCheck check(file_name);
  check.Text(1, "the alias", r.Alias, kLongestAlias);
  check.Text(2, "the date", r.LastPlayed, kLongestText);
  // The day's allowances come from sysop.cfg, which may hold any number.
  check.Count(3, "DaysLeft", r.DaysLeft, 0, kMostCount, false);
  check.Count(4, "VisitsPerDay", r.VisitsPerDay, 0, kMostCount, false);
  check.Text(5, "the real name", r.RealName, kLongestText);
  check.Text(6, "the phrase", r.Phrase, kLongestText);
  // Counted afresh from the names to be held against the stored OpenSlots: with three girls in the
  // house, seven slots are empty and OpenSlots must be 7.
  int empty = 0;
  for (size_t i = 0; i < r.Girls.size(); ++i) {
    const GirlSlot& girl = r.Girls[i];
    const int line = 7 + static_cast<int>(i);
    check.Text(line, "the girl's name", girl.GirlName, kLongestText);
    check.Count(line, "GirlRating", girl.GirlRating, 0, kMostCount);
    check.Count(line, "GirlWorth", girl.GirlWorth, 0, kMostCount);
    check.Amount(line, "GirlEarned", girl.GirlEarned);
    if (girl.IsEmpty()) ++empty;
  }
  check.Count(17, "Condoms", r.Condoms, 0, kMostCount);
  check.Count(19, "Level", r.Level, 0, kMostCount);
  check.Count(20, "Thugs", r.Thugs, 0, kMostCount);
  check.Count(21, "OpenSlots", r.OpenSlots, 0, 10);
  // Every move of a girl keeps the count of open slots with the empty ones.
  if (r.OpenSlots != static_cast<float>(empty)) {
    check.Fail(
        21, "OpenSlots " + ValueNumber(r.OpenSlots) + " but " + std::to_string(empty) + " slots are empty");
  }
  check.Amount(22, "PaidOff", r.PaidOff);
  check.Count(23, "CovertLeft", r.CovertLeft, 0, kMostCount, false);
  check.Text(24, "the restart flag", r.RestartFlag, kLongestText);
}

}  // namespace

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
  CheckRecord(file_name, r);
  return r;
}

// Six lines, ten slot lines and eight more make the 24. Nothing is checked here, so a caller must
// keep the rules of CheckRecord, such as OpenSlots matching the empty slots, or the next read
// refuses the file.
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
  // The player store gets here already holding a lock on this same name, so this relies on the
  // holder being able to take it again.
  FileLock lock(name);
  WriteFileAtomic(name, FormatPlayerRecord(record));
}

// A record with the default values scores 2000 + 5000 + 0 = 7000; PaidOff and the girls' worth add
// nothing.
Money Score(const PlayerRecord& record) {
  return record.Cash + Money::FromDouble(5000.0 * record.Level) + Money::FromDouble(1000.0 * record.Thugs);
}

int32_t ScoreForTopTen(const PlayerRecord& record) {
  // Rounded as the integer conversion of the game rounds: to nearest, halves to even.
  double dollars = std::nearbyint(Score(record).ToDouble());
  // Clamped before the cast, since converting a double outside the 32-bit range is undefined
  // behaviour; a score of 3,000,000,000 is handed over as 2,147,483,647.
  if (dollars >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (dollars <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(dollars);
}

}  // namespace corvanta
