// The local terminal's bytes decoded into PC keys.
#include <gtest/gtest.h>

#include <string>

#include "door/keys/key_decoder.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::Visible;

TEST(DecodeKey, TerminalSequencesBecomeThePcKeys) {
  struct Case {
    std::string bytes;
    bool expired;
    KeyMatch match;
    size_t length;
    int byte;
    int scan;
  };
  const Case cases[] = {
      // Complete keys: the table's rows, with more bytes behind them.
      {"\x1b[A", false, KeyMatch::kComplete, 3, 0, 72},
      {"\x1bOB", false, KeyMatch::kComplete, 3, 0, 80},
      {"\x1b[Cxyz", false, KeyMatch::kComplete, 3, 0, 77},
      {"\x1b[D", false, KeyMatch::kComplete, 3, 0, 75},
      {"\x1b[H", false, KeyMatch::kComplete, 3, 0, 71},
      {"\x1b[1~", false, KeyMatch::kComplete, 4, 0, 71},
      {"\x1bOH", false, KeyMatch::kComplete, 3, 0, 71},
      {"\x1bOR", false, KeyMatch::kComplete, 3, 0, 61},
      {"\x1b[13~", false, KeyMatch::kComplete, 5, 0, 61},
      {"\x1b[[C", false, KeyMatch::kComplete, 4, 0, 61},
      {"\x1bOS", false, KeyMatch::kComplete, 3, 0, 62},
      {"\x1b[15~", false, KeyMatch::kComplete, 5, 0, 63},
      {"\x1b[[E", false, KeyMatch::kComplete, 4, 0, 63},
      {"\x1b[18~", false, KeyMatch::kComplete, 5, 0, 65},
      {"\x1b[19~", false, KeyMatch::kComplete, 5, 0, 66},
      {"\x1b[20~", false, KeyMatch::kComplete, 5, 0, 67},
      {"\x1b[21~", false, KeyMatch::kComplete, 5, 0, 68},
      {"\x1bx", false, KeyMatch::kComplete, 2, 0, 45},
      {"\x1bX", false, KeyMatch::kComplete, 2, 0, 45},
      {"\x1bn", false, KeyMatch::kComplete, 2, 0, 49},
      {"\x1bN", false, KeyMatch::kComplete, 2, 0, 49},
      // Plain bytes; the terminal's Backspace (DEL) is the PC's 8.
      {"a", false, KeyMatch::kComplete, 1, 'a', 0},
      {"\r", false, KeyMatch::kComplete, 1, 13, 0},
      {"\x7f", false, KeyMatch::kComplete, 1, 8, 0},
      // Part of a sequence: wait for more, or after the wait the ESC key alone.
      {"\x1b", false, KeyMatch::kPartial, 0, -1, 0},
      {"\x1b[", false, KeyMatch::kPartial, 0, -1, 0},
      {"\x1b[1", false, KeyMatch::kPartial, 0, -1, 0},
      {"\x1b[2", false, KeyMatch::kPartial, 0, -1, 0},
      {"\x1b", true, KeyMatch::kComplete, 1, 27, 0},
      {"\x1b[1", true, KeyMatch::kComplete, 1, 27, 0},
      // ESC and a letter the door has no use for: ESC, then the letter on its own.
      {"\x1b"
       "a",
       false, KeyMatch::kComplete, 1, 27, 0},
      {"\x1b\x1b[A", false, KeyMatch::kComplete, 1, 27, 0},
      // A sequence for another key is dropped whole.
      {"\x1b[1;5A", false, KeyMatch::kComplete, 6, -1, 0},
      {"\x1b[2~q", false, KeyMatch::kComplete, 4, -1, 0},
      {"\x1b[[A", false, KeyMatch::kComplete, 4, -1, 0},
      {"\x1bOP", false, KeyMatch::kComplete, 3, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Visible(c.bytes) + (c.expired ? " (expired)" : ""));
    const DecodedKey key = DecodeKey(c.bytes, c.expired);
    EXPECT_EQ(key.match, c.match);
    if (c.match != KeyMatch::kComplete) continue;
    EXPECT_EQ(key.length, c.length);
    EXPECT_EQ(key.byte, c.byte);
    EXPECT_EQ(key.scan, c.scan);
  }
}

}  // namespace
}  // namespace corvanta
