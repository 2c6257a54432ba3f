// Who the game directory belongs to, and what that means for the files the door makes there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvanta {

// Root in a directory that another user owns would leave files there that the door's own
// user can no longer change, and every caller after would be refused: the one line that
// names the owner and the command to run instead, or nothing when the door may go on.
// `command` is the door's command as typed, for the line's suggestion.
std::optional<std::string> RootInOthersDirectory(std::string_view command);

// In a directory shared through a BBS group (set-group-ID and group-writable), the files the
// door makes take the directory's group; they are made group-writable too, so that every
// node's user in the group can go on changing them.
void ShareFilesWithTheDirectorysGroup();

}  // namespace corvanta
