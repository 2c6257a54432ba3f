// The opening of an rlogin connection, as it arrives.
#include <gtest/gtest.h>

#include <string>

#include "door/server/rlogin_handshake.h"

namespace corvanta {
namespace {

using namespace std::string_literals;
using Status = RloginHandshakeReader::Status;

// A NUL, then three texts that each end with their own NUL. The s suffix is needed: as a plain
// literal the string would end at its first NUL and be empty.
const std::string kHandshake = "\0VRX:k3T9wq8Z\0Velvet Rose\0ansi/38400\0"s;

TEST(RloginHandshake, TheThreeTextsAndNothingAfterThem) {
  RloginHandshakeReader reader;
  const std::string bytes = kHandshake + "\xff\xffss\0\x19\0\x50\0\0\0\0q"s;
  // Feed returns how many bytes it took. It stops after the NUL that ends the third text, so what
  // arrived in the same read is left for the connection.
  EXPECT_EQ(reader.Feed(bytes), kHandshake.size());
  EXPECT_EQ(reader.status(), Status::kComplete);
  EXPECT_EQ(reader.handshake(), (RloginHandshake{"VRX:k3T9wq8Z", "Velvet Rose", "ansi/38400"}));
  EXPECT_EQ(reader.Feed("more"), 0U);  // the caller's bytes are the connection's
}

TEST(RloginHandshake, EveryCutIsIncompleteAndByteByByteIsTheSame) {
  // The cuts run from nothing to one byte short of the end; each piece is taken whole and the
  // reader asks for more.
  for (size_t cut = 0; cut < kHandshake.size(); ++cut) {
    SCOPED_TRACE(cut);
    RloginHandshakeReader reader;
    EXPECT_EQ(reader.Feed(std::string_view(kHandshake).substr(0, cut)), cut);
    EXPECT_EQ(reader.status(), Status::kIncomplete);
  }
  RloginHandshakeReader reader;
  for (char byte : kHandshake) reader.Feed(std::string_view(&byte, 1));
  EXPECT_EQ(reader.status(), Status::kComplete);
  EXPECT_EQ(reader.handshake().terminal, "ansi/38400");
}

TEST(RloginHandshake, EmptyFieldsAreStillAHandshake) {
  RloginHandshakeReader reader;
  // The opening NUL and one to end each of the three empty texts.
  reader.Feed("\0\0\0\0"s);
  EXPECT_EQ(reader.status(), Status::kComplete);
  EXPECT_EQ(reader.handshake(), RloginHandshake{});
}

TEST(RloginHandshake, MalformedStopsAtTheFirstWrongByte) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t taken;
    std::string_view problem;
  };
  const std::string long_field(RloginHandshakeReader::kLongestField, 'x');
  // The count taken includes the wrong byte. For the field one byte too long that is the first
  // NUL, 255 allowed characters and the extra one: 257. In the last case five bytes come before
  // the long field, so 5 + 255 + 1 = 261.
  const Case cases[] = {
      {"100 kB of junk before the first NUL", std::string(100'000, 'j') + kHandshake, 1,
       "the handshake does not start with a NUL"},
      {"a telnet client's opening", "\xff\xfb\x18\xff\xfb\x1f", 1, "the handshake does not start with a NUL"},
      {"a field one byte too long", "\0"s + long_field + "x\0u\0t\0"s, long_field.size() + 2,
       "a handshake field is longer than 255 bytes"},
      {"the last field too long", "\0a\0b\0"s + long_field + "xx", long_field.size() + 6,
       "a handshake field is longer than 255 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RloginHandshakeReader reader;
    EXPECT_EQ(reader.Feed(c.bytes), c.taken);
    EXPECT_EQ(reader.status(), Status::kMalformed);
    EXPECT_EQ(reader.problem(), c.problem);
  }
  // The longest field that is allowed.
  RloginHandshakeReader reader;
  reader.Feed("\0"s + long_field + "\0u\0t\0"s);
  EXPECT_EQ(reader.status(), Status::kComplete);
}

}  // namespace
}  // namespace corvanta
