// A fresh directory with a corvant.cfg and a door on the fakes, for start-up and exit tests.
#pragma once

#include <string>
#include <vector>

#include "door/start_up/door_init.h"
#include "support/fakes.h"
#include "unit/in_temp_dir.h"

namespace corvanta::testing {

class DoorStart : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    door().state.CommandLine = "corvant.cfg";
  }

  Door& door() { return fake_.door; }
  DoorState& state() { return fake_.door.state; }

  // corvant.cfg naming the drop file, for "Test BBS" and its sysop.
  void WriteConfig(const std::string& drop_path, const std::string& more_lines = "") {
    Put("corvant.cfg", drop_path + "\r\nTest BBS\r\nSam\r\nSysop\r\n" + more_lines);
  }

  // A 52-line DOOR.SYS of a remote caller with 60 minutes; lines 33 and 34 empty.
  static std::string DoorSys(const std::string& port = "COM1:") {
    std::vector<std::string> lines(52);
    lines[0] = port;
    lines[1] = "38400";
    lines[2] = "38400";
    lines[3] = "2";
    lines[4] = "38400";
    lines[5] = "Y";
    lines[6] = lines[7] = lines[8] = "N";
    lines[9] = "VELVET ROSE";
    lines[14] = "50";
    lines[15] = "5";
    lines[16] = "12/24/93";
    lines[18] = "60";
    lines[19] = "GR";
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }

  // Run DoorInit; the status it ended with, or -1 when start-up went through.
  int StartDoor() {
    try {
      DoorInit(door());
    } catch (const DoorExit& e) {
      return e.status;
    }
    return -1;
  }

  FakeDoor fake_;
};

}  // namespace corvanta::testing
