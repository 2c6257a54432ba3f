// What a drop-file reader keeps for its writer: the lines and bytes as read.
// The caller's password travels in here for the write-back only: it is never logged or shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvanta {

// Caller details the PCBoard records share; for a USERS.SYS visit they come from USERS.SYS
// and go into the users file, otherwise they go back to the users file as read.
struct PcboardCaller {
  std::string city, data_phone, home_phone;
  std::string expert, protocol;  // one character each
  std::string comment;
  std::string expiration;  // YYMMDD from the users file
  std::string graphics;    // "Y" or "N"
  int16_t page_length = 0;
  int32_t download_limit_bytes = 0;
};

struct DropData {
  std::vector<std::string> lines;   // line formats: each line as read (trimmed where the reader trims)
  std::string record;               // PCBOARD.SYS as read (every byte, also past 128)
  std::string users_sys;            // USERS.SYS record as read
  std::string users_record;         // the users-file record as read
  std::string users_file_path;      // users file named by PCBOARD.DAT (set by the start-up glue)
  int32_t users_record_number = 0;  // from PCBOARD.SYS
  PcboardCaller pcboard;
  int16_t comm_type = -1;  // DOOR32.SYS: 0 local, 1 serial, 2 telnet or socket
  int socket_handle = -1;  // DOOR32.SYS: descriptor left open by the BBS, -1 none
};

}  // namespace corvanta
