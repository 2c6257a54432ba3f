// The game's files by the one spelling that every reader and writer uses (the utility's
// too), so that a file is found under its exact name at once. Names are matched without case
// only for files a sysop put there himself; the per-player files are <n>.REC and <n>.MSG.
#pragma once

namespace corvanta::game_file {

// Index files and the game's calendar.
inline constexpr char kPlayers[] = "players.rec";
inline constexpr char kAliases[] = "palias.rec";
inline constexpr char kRecordNumber[] = "recnum.rec";
inline constexpr char kVisitsToday[] = "today.dat";
inline constexpr char kMaintenance[] = "maint.dat";
inline constexpr char kPayoffRate[] = "payoff.dat";
inline constexpr char kCondomPrices[] = "condom.pri";
// The generation of the players, begun anew by every reset (see player_generation.h).
inline constexpr char kPlayerGeneration[] = "players.gen";
// Held by the one process that clears the files of an ended generation's players.
inline constexpr char kOldPlayerFilesLock[] = "oldplayers";
// Held by the one process that does what follows the day's work, from its start to its end.
inline constexpr char kDayFollowUpLock[] = "followup";
// Scores and the top ten (the data file and its bulletins are the short name's files).
inline constexpr char kAllTimeHighScore[] = "corvant.hsc";
inline constexpr char kMonthHighScore[] = "corvant.mon";
inline constexpr char kTopTenData[] = "CORVANT.BUL";
inline constexpr char kTopTenBulletin[] = "CORVANT.BLT";
inline constexpr char kTopTenAnsiBulletin[] = "CORVANTG.BLT";
// The journal of a change to several players' files at once (both records of a covert
// action and the victim's notice), there only while such a change is being made.
inline constexpr char kJournal[] = "changes.jnl";
// The files the day's maintenance or the month's reset is changing, there only while it runs.
inline constexpr char kCalendarJournal[] = "maint.jnl";
// The lock that every change of the index files above is made under.
inline constexpr char kIndexLock[] = "players";
// Messages between players.
inline constexpr char kPlayerDirectory[] = "message.fil";
inline constexpr char kPlayerList[] = "message.ply";
// The sysop's files.
inline constexpr char kSysopSettings[] = "sysop.cfg";
inline constexpr char kDoorSettings[] = "corvant.cfg";
inline constexpr char kAccessList[] = "paccess.dat";
inline constexpr char kVisitLog[] = "corvant.log";
inline constexpr char kGirlNames[] = "wnames.dat";

}  // namespace corvanta::game_file
