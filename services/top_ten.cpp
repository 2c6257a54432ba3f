#include "services/top_ten.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/records/game_file_names.h"
#include "core/records/player_record.h"
#include "core/records/value_line.h"
#include "core/records/visit_log.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "services/player_directory.h"
#include "services/top_ten_list.h"

namespace corvanta {
namespace {

// A data file shorter than this is taken as damaged and started afresh.
constexpr size_t kShortestDataFile = 10;
constexpr size_t kDataFileLines = 11;
// Line 2 of both bulletins: "Last updated on ..." (the first line is the heading).
constexpr size_t kDateLine = 1;

// The list file, made with placeholder entries when it is missing or damaged.
std::vector<std::string> LoadDataLines(const std::string& data_path) {
  std::optional<std::string> text = ReadFile(data_path);
  if (text && text->size() < kShortestDataFile) {
    RemoveFile(data_path);
    text.reset();
  }
  if (!text) {
    text = EmptyTopTenList();
    WriteFileAtomic(data_path, *text);
  }
  return SplitLines(*text);
}

// A first line that can name the bulletin: not blank, and no control bytes (the NULs a disk
// leaves where a file's blocks were lost name no file any BBS could show).
bool IsBulletinPath(const std::string& line) {
  return !Trim(line).empty() && std::none_of(line.begin(), line.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || c == 127;
  });
}

// What is wrong with the list file, naming the line; nothing when it reads as a list.
std::optional<std::string> Damage(const std::string& data_path, const std::vector<std::string>& lines) {
  if (lines.size() < kDataFileLines) {
    return data_path + " line " + std::to_string(lines.size() + 1) + ": a line is missing (end of file)";
  }
  if (!IsBulletinPath(lines[0])) return data_path + " line 1: no bulletin path";
  return std::nullopt;
}

// The list made afresh from the players' records, for a list file that cannot be read; the
// sysop's bulletin path is kept when its line is whole.
TopTenList RebuildFromRecords(const std::vector<std::string>& lines) {
  TopTenList list;
  list.bulletin_path = !lines.empty() && IsBulletinPath(lines[0]) ? lines[0] : game_file::kTopTenBulletin;
  for (TopTenEntry& entry : list.ranks) entry = {0, "NO NAME"};
  ForEachDirectoryEntry([&](const DirectoryEntry& player) {
    try {
      if (std::optional<PlayerRecord> record = ReadPlayerRecord(player.record_number)) {
        MergeScore(list, record->Alias, ScoreForTopTen(*record));
      }
    } catch (const GameFileError&) {
      // A damaged house is left out; its owner hears of it at his own login.
    }
    return true;
  });
  return list;
}

// The damaged list is kept beside the game under a name that says so, and the fault goes to
// the visit log and to the BBS's log; the game plays on with the rebuilt list.
void KeepDamagedList(const std::string& data_path, const std::vector<std::string>& lines,
                     const std::string& damage) {
  const std::string kept = data_path + ".damaged";
  WriteFileAtomic(kept, JoinCrLf(lines));
  const std::string line =
      "     Game file error: " + damage + "; kept as " + kept + ", the top ten rebuilt from the players";
  std::fprintf(stderr, "corvant: %s\n", line.c_str() + 5);
  try {
    VisitLog(game_file::kVisitLog).Write(line);
  } catch (const FileError&) {
  }
}

// True when the bulletin on disk lists what `fresh` lists: only the date line may differ.
// A visit that changed no score leaves the BBS's bulletins (and their copies) as they are.
bool ListsTheSame(const std::string& path, const std::string& fresh) {
  const std::optional<std::string> old = ReadFile(path);
  if (!old) return false;
  std::vector<std::string> old_lines = SplitLines(*old);
  const std::vector<std::string> fresh_lines = SplitLines(fresh);
  if (old_lines.size() != fresh_lines.size() || old_lines.size() < 2) return false;
  old_lines[kDateLine] = fresh_lines[kDateLine];
  return old_lines == fresh_lines;
}

// Write a bulletin unless it would list the same again; the daily refresh always writes,
// so the date line says the list was looked at today. True when it wrote.
bool WriteBulletin(const std::string& path, const std::string& text, bool refresh) {
  if (!refresh && ListsTheSame(path, text)) return false;
  WriteFileAtomic(path, text);
  return true;
}

// The list as it is on disk now, made afresh first when it is missing, short or damaged (that
// under the lock, as another node may be doing the same). `snapshot` is the file as read.
TopTenList ReadList(const std::string& data_path, std::string& snapshot) {
  std::optional<std::string> text = ReadFile(data_path);
  std::vector<std::string> lines = text ? SplitLines(*text) : std::vector<std::string>{};
  if (!text || text->size() < kShortestDataFile || Damage(data_path, lines)) {
    FileLock lock(data_path);
    lines = LoadDataLines(data_path);
    if (const std::optional<std::string> damage = Damage(data_path, lines)) {
      const TopTenList rebuilt = RebuildFromRecords(lines);
      KeepDamagedList(data_path, lines, *damage);
      WriteFileAtomic(data_path, FormatTopTenData(rebuilt));
    }
    text = ReadFile(data_path);
    lines = SplitLines(text.value_or(""));
  }
  snapshot = text.value_or("");
  TopTenList list;
  list.bulletin_path = lines.at(0);
  for (size_t rank = 1; rank <= list.ranks.size(); ++rank)
    list.ranks[rank - 1] = ParseTopTenEntry(lines.at(rank));
  return list;
}

// Optimistic tries before the whole update is made under the lock.
constexpr int kTriesOutsideTheLock = 4;

// Rewrite the list and both bulletins, merging one score first when there is one. The lock is
// held only to see that the list is still the one the merge started from and to write it: the
// bulletins are compared and written outside it, before the list, so that every node that
// changed the list has written them from a list at least as new. A file that cannot be written
// ends the visit as every failed game file does: the caller is told, the log names the file.
void RewriteTopTen(Door& door, const std::string* name, int32_t score) {
  const std::string data_path = game_file::kTopTenData;
  for (int attempt = 1;; ++attempt) {
    // Other nodes kept changing the list under the bulletins: the last try holds the lock.
    std::optional<FileLock> whole;
    if (attempt > kTriesOutsideTheLock) whole.emplace(data_path);
    std::string snapshot;
    TopTenList list = ReadList(data_path, snapshot);
    if (name != nullptr) MergeScore(list, *name, score);

    // Bulletins first: the list only changes once both of them could be written.
    const ClockTime now = door.clock.Now();
    const bool refresh = name == nullptr;
    bool wrote =
        WriteBulletin(list.bulletin_path, FormatPlainBulletin(list, door.state.GameTitle, now), refresh);
    wrote = WriteBulletin(AnsiBulletinPath(list.bulletin_path),
                          FormatAnsiBulletin(list, door.state.GameTitle, now), refresh) ||
            wrote;
    const std::string data = FormatTopTenData(list);
    const bool changed = data != JoinCrLf(SplitLines(snapshot));
    // A score that changed nothing (most presses of T) needs no lock at all.
    if (!wrote && !changed) return;
    FileLock lock(data_path);
    const std::optional<std::string> now_on_disk = ReadFile(data_path);
    if (now_on_disk.value_or("") != snapshot) continue;  // another node's score came in: merge again
    if (changed) WriteFileAtomic(data_path, data);
    return;
  }
}

}  // namespace

void UpdateTopTen(Door& door, const std::string& name, int32_t score) { RewriteTopTen(door, &name, score); }

void RefreshTopTenBulletins(Door& door) { RewriteTopTen(door, nullptr, 0); }

std::string EmptyTopTenList() {
  std::vector<std::string> fresh{game_file::kTopTenBulletin};
  fresh.insert(fresh.end(), 10, "0,NO NAME");
  return JoinCrLf(fresh);
}

std::string AnsiBulletinPath(const std::string& plain_path) {
  const size_t slash = plain_path.find_last_of("\\/");
  const size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  const std::string directory = plain_path.substr(0, name_at);
  std::string file = plain_path.substr(name_at);

  const size_t period = file.find('.');
  if (period == 8) {
    file[7] = 'G';  // an eight-character name keeps its length: TOPTENXX.BLT -> TOPTENXG.BLT
  } else if (period != std::string::npos) {
    file.insert(period, "G");
  } else if (file.size() < 8) {
    file += 'G';
  } else {
    file = file.substr(0, 7) + "G";
  }
  return directory + file;
}

}  // namespace corvanta
