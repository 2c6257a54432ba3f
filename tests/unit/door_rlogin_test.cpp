// The rlogin connection: the opening handshake as it arrives, and the window-size messages
// taken out of the caller's typing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "door/rlogin_handshake.h"
#include "door/rlogin_transport.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using namespace std::string_literals;
using Status = RloginHandshakeReader::Status;
using testing::FakeClock;
using testing::FakeTransport;
using testing::Visible;

// Covers both stages of an rlogin connection. RloginHandshakeReader takes the opening NUL and
// three NUL-ended texts, however they are split, and reports where they end. RloginTransport then
// wraps the real connection: ReadByte removes window-size messages from the received bytes, and
// Send passes outgoing bytes through. The transport tests type into the inner FakeTransport and
// drain the outer layer, so they see exactly what the door would read as keys.
const std::string kHandshake = "\0VRX:k3T9wq8Z\0Velvet Rose\0ansi/38400\0"s;

TEST(RloginHandshake, TheThreeTextsAndNothingAfterThem) {
  RloginHandshakeReader reader;
  const std::string bytes = kHandshake + "\xff\xffss\0\x19\0\x50\0\0\0\0q"s;
  EXPECT_EQ(reader.Feed(bytes), kHandshake.size());
  EXPECT_EQ(reader.status(), Status::kComplete);
  EXPECT_EQ(reader.handshake(), (RloginHandshake{"VRX:k3T9wq8Z", "Velvet Rose", "ansi/38400"}));
  EXPECT_EQ(reader.Feed("more"), 0U);  // the caller's bytes are the connection's
}

TEST(RloginHandshake, EveryCutIsIncompleteAndByteByByteIsTheSame) {
  // Stops short of the full size, as the last NUL is what completes the handshake.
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
  reader.Feed("\0\0\0\0"s);
  EXPECT_EQ(reader.status(), Status::kComplete);
  EXPECT_EQ(reader.handshake(), RloginHandshake{});
}

TEST(RloginHandshake, MalformedStopsAtTheFirstWrongByte) {
  struct Case {
    const char* name;
    std::string bytes;
    // Counts the byte that broke the rule: 1 for a wrong first byte, 5 + 255 + 1 = 261 for the
    // overlong last field.
    size_t taken;
    std::string_view problem;
  };
  const std::string long_field(RloginHandshakeReader::kLongestField, 'x');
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

// The rlogin layer over a scripted connection.
struct Rlogin {
  Rlogin() {
    auto fake = std::make_unique<FakeTransport>(clock);
    link = fake.get();
    link->carrier_lost_after_input = false;
    layer = std::make_unique<RloginTransport>(std::move(fake));
  }
  // Reads until ReadByte returns a negative value. A received 255 comes back as a positive number,
  // so it does not end the loop.
  std::string Drain() {
    std::string out;
    for (int byte = layer->ReadByte(); byte >= 0; byte = layer->ReadByte()) out += static_cast<char>(byte);
    return out;
  }
  // Declared before the layer, so it is destroyed after it and outlives the transport that was
  // given it.
  FakeClock clock;
  // Not owned: it points into the transport that the layer holds, and is valid only as long as the
  // layer is.
  FakeTransport* link = nullptr;
  std::unique_ptr<RloginTransport> layer;
};

// Twelve bytes: a four-byte marker, then four sizes of two bytes each, high byte first. For
// example 0x02 0x80 is 2 * 256 + 128 = 640.
const std::string kWindow = "\xff\xffss\0\x19\0\x50\x02\x80\x01\x90"s;  // 25 x 80, 640 x 400

TEST(RloginTransport, WindowSizeMessagesNeverReachTheTyping) {
  struct Case {
    const char* name;
    std::string received;
    std::string typed;
  };
  // When a match fails, only the first held byte may be released before matching again. Three 255s
  // followed by ss are one typed 255 and then a marker. Once the marker is whole, the next eight
  // bytes are skipped by count, so a marker among the sizes starts nothing.
  const Case cases[] = {
      {"between keys", "ab" + kWindow + "c", "abc"},
      {"two in a row", kWindow + kWindow + "\r", "\r"},
      {"after a lone 255", "\xff" + kWindow + "x", "\xffx"},
      // 255 is a plain byte: only the whole marker starts a message.
      {"255 then a key",
       "\xff"
       "a\xff\xffs!",
       "\xff"
       "a\xff\xffs!"},
      {"a message whose sizes hold the marker", kWindow.substr(0, 4) + "\xff\xffss\xff\xffss" + "k", "k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rlogin t;
    t.link->Type(c.received);
    EXPECT_EQ(Visible(t.Drain()), Visible(c.typed));
  }
}

TEST(RloginTransport, AMessageSplitAcrossReadsIsStillDropped) {
  Rlogin t;
  // These three bytes could still be typing, but they are held back until the next byte decides.
  // The second part completes the marker and four size bytes, the third brings the other four and
  // a key.
  t.link->Type("a" + kWindow.substr(0, 3));
  EXPECT_EQ(t.Drain(), "a");
  t.link->Type(kWindow.substr(3, 5));
  EXPECT_EQ(t.Drain(), "");
  t.link->Type(kWindow.substr(8) + "b");
  EXPECT_EQ(t.Drain(), "b");
}

// Filtering is for input only: a marker sent by the door is not removed or doubled.
TEST(RloginTransport, TheDoorsBytesGoOutAsTheyAre) {
  Rlogin t;
  t.layer->Send("\xff\xffss\r\n");
  EXPECT_EQ(Visible(t.link->sent), Visible("\xff\xffss\r\n"));
}

}  // namespace
}  // namespace corvanta
