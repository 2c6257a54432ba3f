// What a drop-file reader keeps for its writer: the lines and bytes as read.
#pragma once

#include <string>
#include <vector>

namespace corvanta {

struct DropData {
  std::vector<std::string> lines;  // text formats: each line as read (trimmed where the reader trims)
  std::string record;              // PCBOARD.SYS as read (every byte, also past 128)
  std::string users_sys;           // USERS.SYS record as read
  std::string users_record;        // the users-file record as read
  std::string users_file_path;     // users file named by PCBOARD.DAT
  long users_record_number = 0;
  std::vector<std::string> door_sys_lines;  // USERINFO.DAT visits: the DOOR.SYS beside it
};

}  // namespace corvanta
