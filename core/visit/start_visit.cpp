// Start-up of a visit: log, settings, scores, access, time limit, calendar, visit count, title.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/records/condom_prices.h"
#include "core/records/console_answer.h"
#include "core/records/game_file_names.h"
#include "core/records/game_files.h"
#include "core/records/old_player_files.h"
#include "core/records/player_generation.h"
#include "core/records/screen_places.h"
#include "core/records/value_line.h"
#include "core/records/visit_log.h"
#include "core/visit/game.h"
#include "core/visit/game_errors.h"
#include "door/ending/exit_door.h"
#include "door/prompts/input.h"
#include "door/prompts/screen_file.h"
#include "door/rendering/local_screen.h"
#include "door/rendering/output.h"
#include "door/rendering/sysop_console.h"
#include "door/system/background_task.h"
#include "door/system/file_journal.h"
#include "door/system/file_layer.h"
#include "door/text/number_text.h"
#include "door/text/text.h"
#include "services/do_command.h"
#include "services/month_reset.h"
#include "services/top_ten.h"

namespace corvanta {
namespace {

// Read a start-up file with `read`; a missing, damaged or unreadable file ends the visit plainly.
// Whether the file is there is only asked once reading failed: a visit's start looks at each
// of its files once.
template <typename Read>
void ReadGameFile(Visit& visit, const std::string& name, Read read) {
  try {
    read();
  } catch (const GameFileError& e) {
    if (!FileExists(name)) GameNotReady(visit, 53, kLocationStartUpFiles, name + " is missing");
    GameNotReady(visit, 62, kLocationStartUpFiles, e.what());
  } catch (const FileError& e) {
    GameNotReady(visit, static_cast<int16_t>(e.code), kLocationStartUpFiles, e.what());
  }
}

// The sysop types the logon name of a local visit.
void AskLocalLogonName(Visit& visit) {
  Door& door = visit.door;
  std::string typed;
  if (door.console != nullptr) {
    door.console->Write("Logon Name (Real Name): ");
    if (!door.console->ReadLine(typed)) ExitDoor(door, "N");
    door.console->Write("\r\n");
  }
  door.state.UserName = ConsoleAnswer(typed);
}

// The framework's ways of ending a visit, told in the log so the sysop sees a caller who
// dropped or idled away; the game's own endings write their own lines where they end it.
void LogHowTheVisitEnds(Visit& visit) {
  visit.door.on_visit_end = [&visit](VisitEnd why) {
    static constexpr struct {
      VisitEnd why;
      const char* text;
    } kEndings[] = {
        {VisitEnd::HungUp, "the caller hung up"},
        {VisitEnd::TimedOut, "time-out, no key pressed"},
        {VisitEnd::TimeExpired, "the caller's time expired"},
        {VisitEnd::SysopDumped, "the sysop threw the caller out (F8)"},
        {VisitEnd::Error, "stopped by an error, see QUORVEX.ERR"},
    };
    for (const auto& ending : kEndings) {
      if (ending.why == why) visit.LogEnd(ending.text);
    }
  };
  visit.door.on_failure = [&visit](const std::string& what) { visit.Log("     Game file error: " + what); };
}

void ApplySettings(Visit& visit, bool local) {
  SysopSettings& s = visit.settings;
  if (local) {
    s.StatusLines = "Y";
    s.LocalDisplay = "Y";
  }
  if (s.VisitsPerDay > 9) s.VisitsPerDay = 9;
  if (Upper(s.StatusLines) == "N") visit.door.state.StatusLineOff = true;
  if (Upper(s.LocalDisplay) == "N") visit.door.state.LocalDisplay = false;
}

void ReadScores(Visit& visit) {
  ReadGameFile(visit, game_file::kAllTimeHighScore, [&] {
    ValueReader r = ValueReader::FromFile(game_file::kAllTimeHighScore);
    visit.all_time.name = r.Text();
    visit.all_time.score = r.Currency();
    visit.all_time.date = r.Text();
  });
  ReadGameFile(visit, game_file::kMonthHighScore, [&] {
    ValueReader r = ValueReader::FromFile(game_file::kMonthHighScore);
    visit.last_month.name = r.Text();
    visit.last_month.score = r.Currency();
  });
}

// Callers not on the access list are sent away quietly.
void CheckAccess(Visit& visit) {
  bool admitted = false;
  ReadGameFile(visit, game_file::kAccessList, [&] {
    ValueReader r = ValueReader::FromFile(game_file::kAccessList);
    std::string caller = Upper(visit.door.state.UserName);
    while (!admitted && !r.AtEnd()) admitted = Upper(r.Text()) == caller;
  });
  if (admitted) return;
  Delay(visit.door, 2);
  ShowFile(visit.door, "corv0011.dat", 1, 1);
  ExitDoor(visit.door, "N");
}

void ApplyTimeLimit(Visit& visit) {
  DoorState& state = visit.door.state;
  AccountTime(visit.door);
  if (visit.settings.MinutesPerVisit < state.MinutesLeft) {
    state.MinutesWithheld = static_cast<int16_t>(state.MinutesLeft - visit.settings.MinutesPerVisit);
  }
}

// A new month has begun when the month number grew, or wrapped past December.
bool IsNewMonth(int stored_month, int current_month) {
  return current_month > stored_month || (stored_month == 12 && current_month < 12);
}

void RunMaintenance(Visit& visit) {
  visit.Log("     Daily Maintenance Completed.");
  const int current_month = visit.door.clock.Now().month;
  if (!IsNewMonth(static_cast<int>(visit.stored_month), current_month)) {
    CommandArgs maint{.ArgWord = "MAINT", .ArgNumber = visit.stored_month};
    DoCommand(visit, maint);
    return;
  }
  // The reset empties today's visits and marks the calendar itself: of the day's work only
  // the condom prices are left, drawn as MAINT draws them. Every rewrite here is one that
  // nodes starting now wait for.
  visit.rng.Seed(static_cast<uint32_t>(visit.door.NowSeconds()));
  WriteCondomPrices(visit.rng);
  visit.Log("     New Month! Resetting Door and Scores.");
  CommandArgs month{.ArgWord = "MONTH", .ArgNumber = static_cast<float>(current_month)};
  DoCommand(visit, month);
}

// MM-DD-YYYY naming a day that exists.
bool IsCalendarDate(const std::string& text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int month = std::stoi(text.substr(0, 2));
  const int day = std::stoi(text.substr(3, 2));
  const int year = std::stoi(text.substr(6, 4));
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

// The date and month of the last maintenance. A date or month that is no real one is a
// damaged file: taken for an old month it would wipe every player.
void ReadCalendar(Visit& visit, std::string& stored_date) {
  ReadGameFile(visit, game_file::kMaintenance, [&] {
    ValueReader r = ValueReader::FromFile(game_file::kMaintenance);
    stored_date = r.Text();
    if (!IsCalendarDate(stored_date))
      throw GameFileError(std::string(game_file::kMaintenance) + " line 1: \"" + stored_date +
                          "\" is no date");
    const double month = r.Number();
    if (!(month >= 1 && month <= 12) || month != std::floor(month)) {
      throw GameFileError(std::string(game_file::kMaintenance) + " line 2: " + ValueNumber(month) +
                          " is no month");
    }
    visit.stored_month = static_cast<float>(month);
  });
}

// The files the day's maintenance and the month's reset rewrite, made durable together.
constexpr const char* kCalendarFiles[] = {
    game_file::kVisitsToday,    game_file::kCondomPrices,    game_file::kMaintenance,
    game_file::kMonthHighScore, game_file::kPayoffRate,      game_file::kTopTenData,
    game_file::kJournal,        game_file::kPlayers,         game_file::kAliases,
    game_file::kRecordNumber,   game_file::kPlayerDirectory, game_file::kPlayerGeneration,
};

std::vector<std::string> CalendarFiles() { return {std::begin(kCalendarFiles), std::end(kCalendarFiles)}; }

// The calendar's lock, with the top ten's and the indexes' (in the order the top ten takes
// them): the day's work rewrites their files and a rollback puts them back. A node that
// waits for another's day's work shows its loading line meanwhile, not a blank screen.
struct CalendarLocks {
  explicit CalendarLocks(Visit& visit)
      : calendar(game_file::kMaintenance, [&visit] { visit.door.Flush(); }) {}
  FileLock calendar;
  FileLock top_ten{game_file::kTopTenData};
  FileLock index{game_file::kIndexLock};
};

// The day's work a kill or a power cut left half-done is undone whole before any of its
// files is read; the calendar check then does it again. A stat when there is none.
void RollBackCalendarWork(Visit& visit) {
  if (!FileExistsAsSpelled(game_file::kCalendarJournal)) return;
  CalendarLocks locks(visit);
  ReadGameFile(visit, game_file::kCalendarJournal, [&] {
    if (RollBackFiles(game_file::kCalendarJournal)) {
      visit.Log("     Game file error: the day's maintenance was cut short; it is done again");
    }
  });
}

// True when the day's work ran, so that its follow-up is to be started.
bool RunCalendarWork(Visit& visit) {
  // One node at a time: another that starts meanwhile waits, then finds the day's work done.
  CalendarLocks locks(visit);
  RollBackCalendarWork(visit);
  DeferDirectorySync batch;
  std::string stored_date;
  ReadCalendar(visit, stored_date);
  const bool new_day = stored_date != visit.Today();
  if (!new_day && !IsNewMonth(static_cast<int>(visit.stored_month), visit.door.clock.Now().month))
    return false;
  // A dozen small rewrites flushed together at the end rather than one by one, while the
  // nodes starting now wait on the lock.
  FlushTogether together(game_file::kCalendarJournal, CalendarFiles());
  if (new_day) {
    RunMaintenance(visit);
  } else {
    // Today's maintenance ran but its new-month reset was cut short: it is finished now.
    visit.Log("     New Month! Finishing the interrupted reset.");
    FinishMonthReset(visit, static_cast<float>(visit.door.clock.Now().month));
  }
  return true;
}

// What follows the day's work, in one background process started once the calendar lock is
// let go, so that no node starting now, this one included, waits for it: the bulletins
// refreshed (the top ten's, written the way every node writes them), the last versions kept
// while the work ran deleted, and the clearing of an ended month's players' files started,
// in a process of its own as it may take minutes. It holds a lock no visit waits for, so it
// may take theirs. A follow-up that fails or never starts is made good later: the bulletins
// by the next score, the kept versions by the next day's work, the clearing by the next visit.
void StartDayFollowUp(Visit& visit) {
  StartInBackground(game_file::kDayFollowUpLock, [&visit] {
    RefreshTopTenBulletins(visit.door);
    RemoveKeptVersions(game_file::kCalendarJournal, CalendarFiles());
    if (ReadPlayerGeneration().old_files_left) StartClearingOldPlayerFiles();
  });
}

// True when the day's work ran here.
bool CheckCalendar(Visit& visit) {
  // The day's work is due and this node may be the one to do it: the caller sees the loading
  // line now rather than a blank screen. A normal day sends nothing early.
  const std::optional<std::string> calendar = ReadFile(game_file::kMaintenance);
  if (!calendar || !calendar->starts_with(Quoted(visit.Today()))) visit.door.Flush();
  if (!RunCalendarWork(visit)) return false;
  StartDayFollowUp(visit);
  return true;
}

// The generation the visit's player must be of, read before he is looked up: a reset after
// this only makes the visit end sooner, never save into the new month. The ended players'
// files still there are cleared by a background process, so no caller waits for them; when
// the day's work ran in this visit, its follow-up starts that.
void LearnPlayerGeneration(Visit& visit, bool day_work_ran) {
  ReadGameFile(visit, game_file::kPlayerGeneration, [&] {
    const PlayerGeneration generation = ReadPlayerGeneration();
    visit.player_generation = generation.number;
    if (generation.old_files_left && !day_work_ran) StartClearingOldPlayerFiles();
  });
}

// Count today's visits; a caller who has used them all is sent away.
void CountVisit(Visit& visit) {
  const std::string& name = visit.door.state.UserName;
  ReadGameFile(visit, game_file::kVisitsToday, [&] {
    visit.visits_today = 0;
    const std::optional<std::vector<std::string>> lines = ReadLines(game_file::kVisitsToday);
    if (!lines) throw GameFileError(std::string(game_file::kVisitsToday) + ": the file is missing");
    for (const std::string& line : *lines) {
      if (line == name) ++visit.visits_today;
    }
  });
  if (visit.visits_today >= visit.settings.VisitsPerDay) {
    visit.Log("     Out of door entries for today!");
    ShowFile(visit.door, "corv0012.dat", 0, 1);
    Delay(visit.door, 4);
    ClearScreen(visit.door);
    ExitDoor(visit.door, "Y");
  }
  AppendToFile(game_file::kVisitsToday, name + "\r\n");
}

void ShowTitle(Visit& visit) {
  Door& door = visit.door;
  ShowFile(door, "corv0002.dat", 0, 1);
  ShowText(door, door.state.VersionText,
           {.fg = 10, .row = kTitleVersion.row, .column = kTitleVersion.column});
  double open = visit.settings.VisitsPerDay - visit.visits_today - 1;
  ShowText(door, NumberText(open),
           {.fg = 15, .row = kTitleVisitsLeft.row, .column = kTitleVisitsLeft.column});
  ShowText(door, "There are currently " + NumberText(visit.highest_record) + " `players` in the game!",
           {.fg = 15, .row = kTitlePlayers.row, .centre = 1, .markup = 1});
  WarnOfSmallConsole(door);
  PressEnterPause(door);
  ClearScreen(door);
}

// The payoff rate as the earnings multiply it; a number no rate can be is a damaged file.
int ReadPayoffRate() {
  double rate = ValueReader::FromFile(game_file::kPayoffRate).Number();
  if (rate < 0 || rate > std::numeric_limits<int>::max()) {
    throw GameFileError(std::string(game_file::kPayoffRate) + " line 1: not a payoff rate");
  }
  return static_cast<int>(rate);
}

// The index files only ever grow by appends, each flushed before the step that counts on
// it. NUL bytes at the end are an append a power cut caught before its data reached the disk
// (the size was kept, the bytes were not): the step it belonged to never finished, so the
// bytes are dropped, back to the last whole line, and the step's own undo finds the rest.
void DropTornAppend(Visit& visit, const char* name) {
  const std::optional<FileStamp> stamp = StampOf(name);
  if (!stamp || stamp->size == 0) return;
  const std::optional<std::string> last = ReadFileRange(name, stamp->size - 1, 1);
  if (!last || *last != std::string(1, '\0')) return;
  FileLock lock(game_file::kIndexLock);
  std::optional<std::string> text = ReadFile(name);
  if (!text || text->empty() || text->back() != '\0') return;
  const size_t kept = text->find_last_of('\n', text->find_last_not_of('\0'));
  // No whole line before the NULs: the file itself is damaged, which the check of its first
  // line tells the sysop.
  if (kept == std::string::npos) return;
  text->resize(kept + 1);
  WriteFileAtomic(name, *text);
  visit.Log(std::string("     Game file error: ") + name +
            " ended in NUL bytes (an addition cut short); they were dropped");
}

// players.rec and palias.rec always begin with their placeholder line, the game's own empty
// state included: an empty file, or a first line empty or of NUL bytes, is damage (a disk
// that lost the file's blocks) that would offer every caller a new house or hand out a taken
// alias again. Only the first line is read, whatever the number of players.
void CheckIndexFile(Visit& visit, const char* name) {
  ReadGameFile(visit, name, [&] {
    const std::optional<std::string> head = ReadFileRange(name, 0, 256);
    // A missing file is refused where it is read, as every game file is.
    if (!head) return;
    const std::string first = head->substr(0, head->find_first_of("\r\n"));
    if (first.empty() || first.find('\0') != std::string::npos) {
      throw GameFileError(std::string(name) + (head->empty() ? ": the file is empty" : " line 1: damaged") +
                          ", its placeholder line is missing");
    }
  });
}

void CheckIndexFiles(Visit& visit) {
  for (const char* name : {game_file::kPlayers, game_file::kAliases, game_file::kPlayerDirectory}) {
    ReadGameFile(visit, name, [&] { DropTornAppend(visit, name); });
  }
  CheckIndexFile(visit, game_file::kPlayers);
  CheckIndexFile(visit, game_file::kAliases);
}

}  // namespace

bool CommandLineIs(const std::string& line, std::string_view word) {
  return Upper(line.substr(std::min(line.size(), line.find_first_not_of(' ')))) == word;
}

void StartVisit(Visit& visit) {
  Door& door = visit.door;
  bool local = CommandLineIs(door.state.CommandLine, "LOCAL");
  if (local) AskLocalLogonName(visit);
  door.state.UserName = Upper(door.state.UserName);
  visit.rng.Seed(static_cast<uint32_t>(door.NowSeconds()));
  door.state.AnsiEnabled = true;
  door.state.ColourEnabled = true;
  ClearScreen(door);
  ShowText(door, "Loading.....", {.fg = 10, .row = 1, .column = 1});

  visit.log = std::make_unique<VisitLog>(game_file::kVisitLog);
  visit.LogStart();
  LogHowTheVisitEnds(visit);

  ReadGameFile(visit, game_file::kSysopSettings,
               [&] { visit.settings = ReadSysopSettings(game_file::kSysopSettings); });
  ApplySettings(visit, local);
  RollBackCalendarWork(visit);
  ReadScores(visit);
  if (Upper(visit.settings.UseAccessList) == "Y") CheckAccess(visit);
  ApplyTimeLimit(visit);
  // A change to several files that a crash cut short is made whole before anything is read.
  ReadGameFile(visit, game_file::kJournal, [] { FinishJournal(game_file::kJournal); });
  const bool day_work_ran = CheckCalendar(visit);
  LearnPlayerGeneration(visit, day_work_ran);
  ReadGameFile(visit, game_file::kPayoffRate, [&] { visit.payoff_rate = ReadPayoffRate(); });
  CountVisit(visit);
  ReadGameFile(visit, game_file::kRecordNumber, [&] { visit.highest_record = NextRecordNumber() - 1; });
  CheckIndexFiles(visit);
  ShowTitle(visit);
}

}  // namespace corvanta
