// The drop files under tests/fixtures/dropfiles, read whole.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace corvanta {

// Binary mode keeps CR, LF and 0x1a as stored. A missing file fails the test but still returns an
// empty string.
inline std::string DropFixture(const std::string& name) {
  std::ifstream in(std::string(CORVANTA_SOURCE_DIR) + "/tests/fixtures/dropfiles/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace corvanta
