// Random and mutated drop files from a fixed seed through every reader and writer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/drop_codec_exercise.h"
#include "support/fakes.h"
#include "unit/door_dropfile_fixtures.h"

namespace corvanta {
namespace {

// One sample of each format, so that mutations begin from input that gets deep into a reader.
std::vector<std::string> Seeds() {
  const char* names[] = {
      "com0-DOOR.SYS", "enigma-DOOR.SYS", "synchronet-DOOR32.SYS", "code5-CALLINFO.BBS", "local-DORINFO.DEF",
      "CHAIN.TXT",     "SFDOORS.DAT",     "USERINFO.DAT",          "GTUSER.BBS",         "TRIBBS.SYS",
      "PCBOARD.SYS",   "USERS.SYS",       "users-record.bin",      "overflow-DOOR.SYS"};
  std::vector<std::string> seeds;
  for (const char* name : names) seeds.push_back(DropFixture(name));
  return seeds;
}

// A byte that drop-file readers care about more often than chance would pick it.
char InterestingByte(std::mt19937& random) {
  static const char kBytes[] = {'\r', '\n', ' ', '\x1a', '\0', '-', ':', ',', '/', '0', '9', 'Y', '\xff'};
  return kBytes[random() % sizeof kBytes];
}

// Makes one to eight edits on its own copy, each working on the result of the one before.
std::string Mutated(std::string bytes, std::mt19937& random) {
  int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    // An earlier edit may have emptied the string, and a remainder by zero must be avoided.
    // Position 0 is still valid for inserting and erasing.
    size_t at = bytes.empty() ? 0 : random() % bytes.size();
    switch (random() % 5) {
      case 0:
        if (!bytes.empty()) bytes[at] = static_cast<char>(random());
        break;
      case 1: bytes.insert(at, 1, InterestingByte(random)); break;
      // Erasing past the end is allowed: the count is cut to what is left.
      case 2: bytes.erase(at, random() % 40); break;
      case 3: bytes.insert(at, std::string(1 + random() % 30, '9')); break;  // numbers out of range
      case 4: bytes.insert(at, std::string(random() % 1000, 'x')); break;    // an over-long line
    }
  }
  return bytes;
}

TEST(DropFileFuzz, RandomAndMutatedInputsNeverBreakAReaderOrWriter) {
  // The seed fixes the whole sequence, and plain remainders are used instead of library
  // distributions, whose results may differ between platforms. A failing input number therefore
  // comes up again with the same bytes.
  std::mt19937 random(19931224);
  const std::vector<std::string> seeds = Seeds();
  for (int i = 0; i < 3000; ++i) {
    std::string input;
    // Every third input is pure noise of up to 599 bytes; the others are mutated samples.
    if (i % 3 == 0) {
      input.resize(random() % 600);
      for (char& c : input) c = random() % 4 == 0 ? InterestingByte(random) : static_cast<char>(random());
    } else {
      input = Mutated(seeds[random() % seeds.size()], random);
    }
    // An empty string means success; otherwise it holds the failure to report.
    std::string failed = testing::ExerciseDropCodecs(input);
    ASSERT_EQ(failed, "") << "input " << i << ": " << testing::Visible(input);
  }
}

}  // namespace
}  // namespace corvanta
