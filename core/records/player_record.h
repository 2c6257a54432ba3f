// A player's state: the 24-line record file <n>.REC.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/records/money.h"

namespace corvanta {

struct GirlSlot {
  std::string GirlName = "EMPTY";
  float GirlRating = 0;
  std::string GirlDiseased = "N";
  float GirlWorth = 0;
  Money GirlEarned;
  bool IsEmpty() const;  // GirlName upper-cased is "EMPTY"
  bool operator==(const GirlSlot&) const = default;
};

struct PlayerRecord {
  std::string Alias;
  std::string LastPlayed;
  float DaysLeft = 0;
  float VisitsPerDay = 0;
  std::string RealName;
  std::string Phrase = "NOTHING";
  std::array<GirlSlot, 10> Girls{};  // slot n is Girls[n - 1]
  float Condoms = 10;
  Money Cash = Money::Dollars(2000);
  float Level = 1;
  float Thugs = 0;
  float OpenSlots = 10;
  Money PaidOff;
  float CovertLeft = 0;
  std::string RestartFlag = "N";
  bool operator==(const PlayerRecord&) const = default;
};

std::string RecordFileName(int record_number);   // "7.REC"
std::string MessageFileName(int record_number);  // "7.MSG"

PlayerRecord LoadPlayerRecord(int record_number);  // GameFileError on a missing or damaged file
// The record, or nothing when its file is missing; GameFileError when it is damaged.
std::optional<PlayerRecord> ReadPlayerRecord(int record_number);
// A record holding a value the game never makes (a negative count, a megabyte of alias) is
// damaged: GameFileError naming the file and the line.
PlayerRecord ParsePlayerRecord(const std::string& file_name, const std::string& text);
std::string FormatPlayerRecord(const PlayerRecord& record);
// Rewrite <n>.REC whole (temporary file and rename) under the record's lock. Changes to a
// record go through the player store, which calls this with the lock already held.
void SavePlayerRecord(int record_number, const PlayerRecord& record);

// Cash + 5000 x Level + 1000 x Thugs.
Money Score(const PlayerRecord& record);
// The score as handed to the top ten: rounded to a 32-bit integer.
int32_t ScoreForTopTen(const PlayerRecord& record);

}  // namespace corvanta
