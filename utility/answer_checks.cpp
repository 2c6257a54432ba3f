/*
 * Judges a typed path against the disk as it is at that moment. Both checks do their own early
 * tests first, then leave the folder itself to CheckFolder, whose sentence goes back to the caller
 * unchanged.
 */
#include "utility/answer_checks.h"

#include <unistd.h>

#include <filesystem>

#include "door/drop_files/drop_formats.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

namespace fs = std::filesystem;

// The folder a path names or lies in, when that folder is there and writable.
std::optional<std::string> CheckFolder(const std::string& path, bool is_folder) {
  std::string folder = WithSlashes(path);
  if (!is_folder) {
    // For a file only the part before the last slash counts: /bbs/DOOR.SYS gives /bbs, /DOOR.SYS
    // gives the root, and a bare DOOR.SYS the current folder.
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return "The folder " + folder + " does not exist.";
  // Creating a file in a folder takes search permission as well as write permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "The folder " + folder + " is not writable.";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckDropFilePath(const std::string& path) {
  if (path.empty()) return "The door needs the drop file's path.";
  if (ChooseDropFormat(Upper(path)) == nullptr) {
    return "The door does not read " + path +
           ": name DOOR.SYS, DOOR32.SYS, CHAIN.TXT, CALLINFO.BBS, DORINFOx.DEF, SFDOORS.DAT, "
           "USERINFO.DAT, GTUSER.BBS, TRIBBS.SYS, PCBOARD.SYS or USERS.SYS.";
  }
  if (path.find('%') != std::string::npos) return std::nullopt;
  return CheckFolder(path, false);
}

std::optional<std::string> CheckBulletinPath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  const std::string plain = WithSlashes(path);
  // A closing slash marks a folder even when it is missing, so it is refused; without the slash a
  // missing name passes as a file to be created.
  return CheckFolder(path, plain.ends_with('/') || fs::is_directory(plain, ec));
}

}  // namespace corvanta
