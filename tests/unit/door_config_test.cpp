// The door configuration file: trimmed lines, placeholders, the GTUSER.BBS lines.
#include "door/start_up/door_config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace corvanta {
namespace {

// The lambda holds its own copy of the map, since the parameter is gone once this function
// returns. An unset variable comes back as an empty string.
EnvLookup Environment(std::map<std::string, std::string> values) {
  return [values](std::string_view name) {
    auto it = values.find(std::string(name));
    return it == values.end() ? std::string() : it->second;
  };
}

TEST(DoorConfig, ReadsTrimmedLinesWithAnyLineEnds) {
  const DoorConfig config =
      ParseDoorConfig("  /bbs/Node2/door.sys \r\n My BBS \nVelvet\r\n Rose  \r\n", Environment({}));
  EXPECT_EQ(config.DropPathAsWritten, "/bbs/Node2/door.sys");
  EXPECT_EQ(config.DropPath, "/BBS/NODE2/DOOR.SYS");
  EXPECT_EQ(config.BbsName, "My BBS");
  EXPECT_EQ(config.SysopFirstName, "Velvet");
  EXPECT_EQ(config.SysopLastName, "Rose");
  EXPECT_EQ(config.GtUserComPort, 1);
  EXPECT_EQ(config.GtUserNode, 1);
}

TEST(DoorConfig, FillsPlaceholdersFirstOccurrenceInOrder) {
  struct Case {
    const char* line1;
    std::map<std::string, std::string> env;
    const char* expected;
  };
  // Each placeholder is looked for once, in a fixed order. In the last case %PCBDRIVE% turns into
  // %PCBDIR%, whose turn comes later, so it is filled as well and gives /d/DOOR.SYS.
  const Case cases[] = {
      {"%PCBDRIVE%%PCBDIR%PCBOARD.SYS", {{"PCBDRIVE", "C:"}, {"PCBDIR", "\\PCB\\"}}, "C:\\PCB\\PCBOARD.SYS"},
      // Matched without case, as the line is compared upper-cased.
      {"/bbs/%pcbnode%/Door.sys", {{"PCBNODE", "node3"}}, "/bbs/node3/Door.sys"},
      // An unset variable gives nothing; only the first occurrence is replaced.
      {"%PCBDRIVE%/x/%WCNODEID%/%WCNODEID%/DOOR.SYS", {{"WCNODEID", "2"}}, "/x/2/%WCNODEID%/DOOR.SYS"},
      // Replaced in order: a value may bring a later placeholder with it.
      {"%PCBDRIVE%DOOR.SYS", {{"PCBDRIVE", "%PCBDIR%"}, {"PCBDIR", "/d/"}}, "/d/DOOR.SYS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    const DoorConfig config = ParseDoorConfig(std::string(c.line1) + "\r\n", Environment(c.env));
    EXPECT_EQ(config.DropPathAsWritten, c.expected);
  }
}

TEST(DoorConfig, GtUserPortAndNodeAreAtLeastOne) {
  struct Case {
    const char* lines5and6;
    int16_t port;
    int16_t node;
  };
  // Zero, negative, missing and non-numeric lines all end as 1: "0" and "-3" are raised to it, "3"
  // alone leaves the node at 1, and "x" counts as no number.
  const Case cases[] = {
      {" 2\r\n 4\r\n", 2, 4},
      {"0\r\n-3\r\n", 1, 1},
      {"3\r\n", 3, 1},
      {"x\r\n\r\n", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines5and6);
    const DoorConfig config =
        ParseDoorConfig(std::string("GTUSER.BBS\r\nB\r\nS\r\nL\r\n") + c.lines5and6, Environment({}));
    EXPECT_EQ(config.GtUserComPort, c.port);
    EXPECT_EQ(config.GtUserNode, c.node);
  }
}

}  // namespace
}  // namespace corvanta
