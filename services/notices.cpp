#include "services/notices.h"

#include "core/records/own_record.h"
#include "core/records/player_generation.h"
#include "door/system/clock.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "services/player_directory.h"

namespace corvanta {
namespace {

// One entry as it is written: the separator, the header and the text lines.
std::string Entry(Visit& visit, const std::string& from, const std::vector<std::string>& lines) {
  const ClockTime now = visit.door.clock.Now();
  std::vector<std::string> entry{kMessageSeparator,
                                 "Message from " + from + " on " + DateText(now) + " at " + TimeText(now)};
  entry.insert(entry.end(), lines.begin(), lines.end());
  return JoinCrLf(entry);
}

}  // namespace

std::string NoticeEntry(Visit& visit, const std::vector<std::string>& lines) {
  return Entry(visit, "Corvanta", lines);
}

void AppendMessage(Visit& visit, const std::string& message_file, const std::string& from_alias,
                   const std::string& text) {
  // One write under the file's lock, so that two nodes writing to one player at once never
  // interleave their lines.
  const std::string entry = Entry(visit, from_alias, {text});
  FileLock lock(message_file);
  // After a reset the number may be a new month's player's, who never heard of the sender.
  if (ReadPlayerGeneration().number != visit.player_generation) OwnRecordGone(visit);
  AppendToFile(message_file, entry);
}

int FindInDirectory(const std::string& alias) {
  // Blanks count: a name typed with a leading blank finds nobody.
  const std::string wanted = Upper(alias);
  if (const std::optional<int> indexed = FindInDirectoryIndex(wanted)) return *indexed;
  int found = 0;
  ForEachDirectoryEntry([&](const DirectoryEntry& entry) {
    if (UpperEquals(entry.alias, wanted)) found = entry.record_number;
    return found == 0;
  });
  return found;
}

}  // namespace corvanta
