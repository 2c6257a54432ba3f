/*
 * Both functions judge the current directory by its owner and mode, so the process must already be
 * in the game directory: one only words advice for root, the other changes the process's umask,
 * which affects files created afterwards.
 */
#include "door/system/directory_owner.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace corvanta {
namespace {

// True when PATH holds an executable of that name.
bool OnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    // An empty entry means the current directory: "/usr/bin::/bin" tries /usr/bin, then ".", then
    // /bin.
    const std::string dir(rest.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + std::string(program);
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    // npos + 1 wraps to 0, so without this break the last entry would be tried forever.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

}  // namespace

std::optional<std::string> RootInOthersDirectory(std::string_view command) {
  if (::geteuid() != 0) return std::nullopt;
  struct stat here {};
  if (::stat(".", &here) != 0 || here.st_uid == 0) return std::nullopt;
  std::error_code ignored;
  const std::string dir = std::filesystem::current_path(ignored).string();
  const struct passwd* owner = ::getpwuid(here.st_uid);
  if (owner == nullptr) {
    return "the game directory " + dir + " belongs to uid " + std::to_string(here.st_uid) +
           ", which has no user name; give it to the user the BBS runs its doors as (chown -R) "
           "and run corvant as that user, not as root";
  }
  const std::string name = owner->pw_name;
  const std::string as_owner = OnPath("sudo") ? "sudo -u " + name + " " : "runuser -u " + name + " -- ";
  return "the game directory " + dir + " belongs to " + name + ", and root would leave files there that " +
         name + " cannot change; run it as " + name + ": " + as_owner + std::string(command);
}

void ShareFilesWithTheDirectorysGroup() {
  struct stat here {};
  if (::stat(".", &here) != 0) return;
  if ((here.st_mode & S_ISGID) == 0 || (here.st_mode & S_IWGRP) == 0) return;
  // umask can only be read by setting it, hence the brief 0; a mask of 027 then ends as 007,
  // letting group read and write through.
  const mode_t mask = ::umask(0);
  ::umask(mask & ~static_cast<mode_t>(S_IWGRP | S_IRGRP));
}

}  // namespace corvanta
