// Entries in a player's message file: the separator, the header and the text lines.
#pragma once

#include <string>
#include <vector>

#include "core/records/visit.h"

namespace corvanta {

inline constexpr const char* kMessageSeparator = "----------------------------------------------------------";

// A notice from the game as it is appended (the covert actions append it together with the
// records they change): the separator, "Message from Corvanta on ..." and the lines, each
// ended by CR LF.
std::string NoticeEntry(Visit& visit, const std::vector<std::string>& lines);
// Append a message from a player ("Message from <alias> on ...").
void AppendMessage(Visit& visit, const std::string& message_file, const std::string& from_alias,
                   const std::string& text);
// Look an alias up in message.fil (upper-cased, not trimmed); the record number or 0.
int FindInDirectory(const std::string& alias);

}  // namespace corvanta
