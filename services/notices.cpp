#include "services/notices.h"

#include "door/clock.h"
#include "door/file_layer.h"
#include "door/text.h"
#include "services/player_directory.h"

namespace corvanta {
namespace {

// One entry, appended in a single write under the file's lock so that two nodes writing
// to one player at once never interleave their lines.
void AppendEntry(Visit& visit, const std::string& message_file, const std::string& from,
                 const std::vector<std::string>& lines) {
  const ClockTime now = visit.door.clock.Now();
  std::vector<std::string> entry{kMessageSeparator,
                                 "Message from " + from + " on " + DateText(now) + " at " + TimeText(now)};
  entry.insert(entry.end(), lines.begin(), lines.end());
  FileLock lock(message_file);
  AppendToFile(message_file, JoinCrLf(entry));
}

}  // namespace

void AppendNotice(Visit& visit, const std::string& message_file, const std::vector<std::string>& lines) {
  AppendEntry(visit, message_file, "Corvanta", lines);
}

void AppendMessage(Visit& visit, const std::string& message_file, const std::string& from_alias,
                   const std::string& text) {
  AppendEntry(visit, message_file, from_alias, {text});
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
