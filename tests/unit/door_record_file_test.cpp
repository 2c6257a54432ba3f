/*
 * Rewrites and reads bytes at an offset in a file the test has put in place, found whatever the
 * case of its name; a missing file gives a reader nullopt but makes a writer throw.
 */
#include <gtest/gtest.h>

#include "door/system/file_layer.h"
#include "door/system/record_file.h"
#include "unit/in_temp_dir.h"

namespace corvanta {
namespace {

class RecordFile : public testing::InTempDir {};

TEST_F(RecordFile, RewritesOneRecordInPlaceAndLeavesTheOthers) {
  Put("USERS.SYS", "aaaabbbbcccc");
  // Four bytes at offset 4 replace exactly "bbbb", and the length stays 12.
  WriteRecordAt("users.sys", 4, "XYZW");
  EXPECT_EQ(Get("USERS.SYS"), "aaaaXYZWcccc");
  EXPECT_EQ(ReadRecordAt("Users.Sys", 8, 10), "cccc");  // fewer bytes where the file ends
  EXPECT_EQ(ReadRecordAt("missing.sys", 0, 4), std::nullopt);
}

TEST_F(RecordFile, AMissingFileIsAFileErrorNamingIt) {
  try {
    WriteRecordAt("USERS.SYS", 0, "x");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.code, 53);
    EXPECT_EQ(e.path, "USERS.SYS");
    EXPECT_STREQ(e.what(), "cannot write USERS.SYS: No such file or directory");
  }
  EXPECT_EQ(Names(), std::vector<std::string>{});  // the shared file is never made here
}

}  // namespace
}  // namespace corvanta
