// One visit of the game: the door, the own record, the settings and what start-up read.
#pragma once

#include <memory>
#include <string>

#include "core/records/money.h"
#include "core/records/player_record.h"
#include "core/records/random.h"
#include "core/records/settings.h"
#include "core/records/visit_log.h"
#include "door/door.h"

namespace corvanta {

struct HighScore {
  std::string name;
  Money score;
  std::string date;
};

struct Visit {
  Visit(Door& door, Random& rng) : door(door), rng(rng) {}

  Door& door;
  Random& rng;
  std::unique_ptr<VisitLog> log;  // opened once the visit is admitted to start
  SysopSettings settings;
  HighScore all_time;
  HighScore last_month;
  float stored_month = 0;
  int payoff_rate = 0;
  int visits_today = 0;
  int highest_record = 0;
  long player_generation = 0;  // the players' generation this visit started in

  // The player of this visit, once found or created.
  int record_number = 0;
  PlayerRecord own;
  bool expert = false;
  int looks = 0;         // girls looked at in this visit
  std::string log_mark;  // what ends each of this visit's lines after the first two

  std::string Today();  // MM-DD-YYYY
  std::string Now();    // HH:MM:SS
  // A line of the visit log, once it is open, marked as this visit's once the visit's
  // first lines have named the caller.
  void Log(const std::string& line);
  // The two lines that open the visit's block. Nodes share the log, so every later line of
  // the visit names its caller and node: overlapping visits mix their lines.
  void LogStart();
  // The log's line for how the visit ends, for an ending without a line of its own.
  void LogEnd(const std::string& why) { Log("     Visit Ended at " + Now() + ": " + why + "."); }
};

}  // namespace corvanta
