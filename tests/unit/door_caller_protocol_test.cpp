// What the caller's program speaks over the connection: telnet on a raw telnet stream, UTF-8
// from a UTF-8 terminal, rlogin from a member BBS; and the hang-up that cuts every wait short.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>

#include "door/drop_files/drop_formats.h"
#include "door/system/clock.h"
#include "door/system/hangup_signals.h"
#include "door/transport/connection.h"
#include "door/transport/line_end_keys.h"
#include "door/transport/rlogin_transport.h"
#include "door/transport/telnet_transport.h"
#include "door/transport/utf8_keys.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using namespace std::string_literals;
using testing::FakeClock;
using testing::FakeTransport;
using testing::Visible;

// A protocol layer over a scripted connection, with that connection kept in view.
template <typename Layer>
struct Layered {
  // The layer owns the fake, so link stays valid only as long as layer does. The clock is declared
  // first and is therefore destroyed last, after the transport built over it.
  Layered() {
    auto fake = std::make_unique<FakeTransport>(clock);
    link = fake.get();
    link->carrier_lost_after_input = false;
    layer = std::make_unique<Layer>(std::move(fake));
  }
  // Every byte the layer hands on, until nothing is waiting.
  std::string Drain() {
    // ReadByte gives a byte as 0 to 255 and a negative number when nothing is waiting, so byte 255
    // is not mistaken for the end.
    std::string out;
    for (int byte = layer->ReadByte(); byte >= 0; byte = layer->ReadByte()) out += static_cast<char>(byte);
    return out;
  }
  FakeClock clock;
  FakeTransport* link = nullptr;
  std::unique_ptr<Layer> layer;
};

constexpr const char* kAnnounce = "\xff\xfb\x01\xff\xfb\x03";  // IAC WILL ECHO, IAC WILL SGA

// The offer belongs to the first successful Open, not to every one: Open, Close, Open still leaves
// one announcement in sent. On an unusable link Open fails and sends nothing at all.
TEST(TelnetTransport, TheFirstOpenOffersEchoAndNoGoAheadsOnce) {
  Layered<TelnetTransport> t;
  ASSERT_TRUE(t.layer->Open());
  t.layer->Close();
  ASSERT_TRUE(t.layer->Open());  // the port reset reopens: nothing is offered again
  EXPECT_EQ(Visible(t.link->sent), Visible(kAnnounce));
  Layered<TelnetTransport> unusable;
  unusable.link->usable = false;
  EXPECT_FALSE(unusable.layer->Open());
  EXPECT_EQ(unusable.link->sent, "");
}

TEST(TelnetTransport, CommandsAreTakenOutAndRequestsAnswered) {
  struct Case {
    const char* name;
    std::string received;
    std::string typed;    // what reaches the keys
    std::string replies;  // what the door answers
  };
  // After byte 255 (IAC) come 0xfb WILL, 0xfc WONT, 0xfd DO or 0xfe DONT and the option. So ff fd
  // 18, a request that the door use option 0x18, is answered ff fc 18, and ff fb 1f, an offer by
  // the caller, is answered ff fe 1f. Confirmations of what the door announced get no answer, or
  // the two sides could reply to each other without end. The s suffix keeps the NUL bytes, where a
  // plain literal would end.
  const Case cases[] = {
      {"an option the door refuses", "o\xff\xfd\x18k"s, "ok", "\xff\xfc\x18"s},
      {"an option the caller may not use", "o\xff\xfb\x1fk"s, "ok", "\xff\xfe\x1f"s},
      {"what the door offered, confirmed", "\xff\xfd\x01\xff\xfd\x03ok"s, "ok", ""},
      {"binary both ways, accepted once", "\xff\xfd\x00\xff\xfb\x00\xff\xfd\x00\xff\xfb\x00ok"s, "ok",
       "\xff\xfb\x00\xff\xfd\x00"s},
      {"echo taken back, acknowledged once", "\xff\xfe\x01\xff\xfe\x01ok"s, "ok", "\xff\xfc\x01"s},
      {"a refusal of the unknown, acknowledged once", "\xff\xfc\x18\xff\xfc\x18ok"s, "ok", "\xff\xfe\x18"s},
      {"a refused option asked for again", "\xff\xfd\x18\xff\xfd\x18ok"s, "ok", "\xff\xfc\x18\xff\xfc\x18"s},
      {"a subnegotiation with an escaped 255", "o\xff\xfa\x18\x00xt\xff\xffrm\xff\xf0k"s, "ok", ""},
      {"an escaped 255 and a NOP", "o\xff\xff\xff\xf1k"s, "ok", ""},
      {"CR NUL and CR LF pass on for the key layer", "a\r\0b\r\n"s, "a\r\0b\r\n"s, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layered<TelnetTransport> t;
    ASSERT_TRUE(t.layer->Open());
    // Open has already sent the announcement; clearing it leaves only the answers to this case's
    // bytes.
    t.link->sent.clear();
    t.link->Type(c.received);
    EXPECT_EQ(Visible(t.Drain()), Visible(c.typed));
    EXPECT_EQ(Visible(t.link->sent), Visible(c.replies));
  }
}

// The first read finds only ff fd and must return -1 while remembering both bytes. When the option
// 0x18 arrives a second later the command is complete: it is answered, and the same call goes on
// to return the o.
TEST(TelnetTransport, ACommandSplitAcrossReadsIsStillOneCommand) {
  Layered<TelnetTransport> t;
  t.link->Type("\xff\xfd");
  t.link->Type("\x18o", 1.0);
  EXPECT_EQ(t.layer->ReadByte(), -1);
  t.clock.Advance(1.0);
  EXPECT_EQ(t.layer->ReadByte(), 'o');
  EXPECT_EQ(Visible(t.link->sent), Visible("\xff\xfc\x18"));
}

// No closing ff f0 ever comes. The layer gives up the subnegotiation after the 1024 bytes behind
// its option, so the keys that follow are typing again.
TEST(TelnetTransport, ASubnegotiationThatNeverEndsDoesNotSwallowTheVisit) {
  Layered<TelnetTransport> t;
  t.link->Type("\xff\xfa\x18" + std::string(1024, 'x') + "ok");
  EXPECT_EQ(t.Drain(), "ok");
}

TEST(TelnetTransport, Byte255GoesOutDoubledInOneWrite) {
  Layered<TelnetTransport> t;
  // The literal is split because a hex escape takes in every hex digit after it: \xff followed
  // directly by b would be read as one larger number.
  t.layer->Send(
      "a\xff"
      "b\xff\xff");
  t.layer->Send("plain");
  EXPECT_EQ(Visible(t.link->sent), Visible("a\xff\xff"
                                           "b\xff\xff\xff\xffplain"));
  // One write for each Send: the doubled bytes are put into the text before it goes out, not sent
  // on their own.
  EXPECT_EQ(t.link->sends, 2);
}

TEST(Utf8KeysTransport, KeysComeBackInTheCodePage) {
  struct Case {
    const char* name;
    std::string received;
    std::string keys;
  };
  // Two bytes c3 a9 become the single key 0x82, and e2 95 94 becomes 0xc9. What has no key is
  // dropped without a replacement, and a character broken off by ASCII loses only its own bytes:
  // e2 95 o gives o. The overlong e0 81 81 would decode to 0x41, a second spelling of A, and ed a0
  // 80 to the surrogate D800; neither may become a key.
  const Case cases[] = {
      {"ASCII and escape sequences unchanged", "ok\x1b[A\r", "ok\x1b[A\r"},
      {"two-byte characters", "\xc3\xa9\xc3\x9f", "\x82\xe1"},
      {"three-byte box drawing", "\xe2\x95\x94\xe2\x96\x88", "\xc9\xdb"},
      {"no such character in the code page", "o\xe2\x82\xack\xf0\x9f\x98\x80", "ok"},
      {"a cut-off character before ASCII", "\xe2\x95o\xc3k", "ok"},
      {"stray and never-valid bytes", "\x80o\xc0\xafk\xff", "ok"},
      {"an overlong encoding", "\xe0\x81\x81ok", "ok"},
      {"a surrogate", "\xed\xa0\x80ok", "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layered<Utf8KeysTransport> t;
    t.link->Type(c.received);
    EXPECT_EQ(Visible(t.Drain()), Visible(c.keys));
  }
  // A character split across reads is one key.
  Layered<Utf8KeysTransport> t;
  // The two bytes e2 95 are held over the empty read, and the third one completes the key.
  t.link->Type("\xe2\x95");
  t.link->Type("\x94", 1.0);
  EXPECT_EQ(t.layer->ReadByte(), -1);
  t.clock.Advance(1.0);
  EXPECT_EQ(t.layer->ReadByte(), 0xc9);
  // Only the caller's typing is translated; what the door sends passes through this layer
  // unchanged.
  t.layer->Send("\xe2\x95\x94");
  EXPECT_EQ(t.link->sent, "\xe2\x95\x94");
}

// The bytes of an rlogin connection pass as they are but for the window-size messages.
const std::string kWindow = "\xff\xffss\0\x19\0\x50\x02\x80\x01\x90"s;  // 25 x 80, 640 x 400

TEST(RloginTransport, WindowSizeMessagesNeverReachTheTyping) {
  struct Case {
    const char* name;
    std::string received;
    std::string typed;
  };
  // A message is the four-byte marker ff ff s s and then eight bytes of sizes, skipped by count
  // and not by content. That is why the last case, whose eight size bytes are two more markers,
  // yields only k. In the case with a lone 255, the third ff shows that the marker began one byte
  // later, so the first ff is released as typing. Bytes held for a marker that fails, as in ff ff
  // s !, all come back in order.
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
    Layered<RloginTransport> t;
    t.link->Type(c.received);
    EXPECT_EQ(Visible(t.Drain()), Visible(c.typed));
  }
}

// The twelve bytes arrive as 3, 5 and 4, so the cuts fall inside the marker and inside the sizes.
// The layer has to remember both how much of the marker it has matched and how many size bytes are
// still to skip.
TEST(RloginTransport, AMessageSplitAcrossReadsIsStillDropped) {
  Layered<RloginTransport> t;
  t.link->Type("a" + kWindow.substr(0, 3));
  EXPECT_EQ(t.Drain(), "a");
  t.link->Type(kWindow.substr(3, 5));
  EXPECT_EQ(t.Drain(), "");
  t.link->Type(kWindow.substr(8) + "b");
  EXPECT_EQ(t.Drain(), "b");
}

TEST(LineEndKeysTransport, ALoneLineFeedIsEnterAndCrLfIsOne) {
  struct Case {
    const char* name;
    std::string received, keys;
  };
  // A line feed counts as Enter unless the byte just before it was a carriage return, in which
  // case it is dropped. So LF CR gives two Enters, and the NUL of CR NUL is passed on.
  const Case cases[] = {
      {"a link that turns CR into LF", "ab\ncd\n\n"s, "ab\rcd\r\r"s},
      {"CR LF and CR NUL", "ab\r\ncd\r\0e"s, "ab\rcd\r\0e"s},
      {"LF CR is two", "a\n\rb"s, "a\r\rb"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layered<LineEndKeysTransport> t;
    t.link->Type(c.received);
    EXPECT_EQ(Visible(t.Drain()), Visible(c.keys));
  }
  // CR LF split across reads (and prompts) is still one Enter.
  Layered<LineEndKeysTransport> t;
  // The carriage return is handed on at once, without waiting to see whether a line feed follows.
  // The layer must therefore remember it into the next read, or the late line feed would answer
  // the next prompt by itself.
  t.link->Type("x\r");
  EXPECT_EQ(t.Drain(), "x\r");
  t.link->Type("\ny");
  EXPECT_EQ(t.Drain(), "y");
}

// A member BBS that forwards its caller's telnet stream without saying so.
TEST(TelnetTransport, AForwardedStreamIsTelnetFromItsFirstCommand) {
  // Layered hands its layer nothing but the connection, so this test builds the transport by hand
  // to choose the other start mode.
  FakeClock clock;
  auto fake = std::make_unique<FakeTransport>(clock);
  FakeTransport* link = fake.get();
  link->carrier_lost_after_input = false;
  TelnetTransport t(std::move(fake), TelnetTransport::Start::kOnFirstCommand);
  ASSERT_TRUE(t.Open());
  t.Send("\xff");
  EXPECT_EQ(Visible(link->sent), Visible("\xff"));  // nothing offered, 255 once: plain rlogin so far
  link->sent.clear();
  link->Type(
      "a\xff\xfb\x1f"
      "b");  // the caller's program, through the BBS, offers its window size
  std::string typed;
  for (int byte = t.ReadByte(); byte >= 0; byte = t.ReadByte()) typed += static_cast<char>(byte);
  EXPECT_EQ(typed, "ab");
  t.Send("\xff");
  // The offer ff fb 1f switched the layer to telnet: it was refused with ff fe 1f, and from here
  // on byte 255 goes out doubled.
  EXPECT_EQ(Visible(link->sent), Visible("\xff\xfe\x1f\xff\xff"));
}

// The marker is filtered only from what the caller sends; in the other direction the same four
// bytes are ordinary output.
TEST(RloginTransport, TheDoorsBytesGoOutAsTheyAre) {
  Layered<RloginTransport> t;
  t.layer->Send("\xff\xffss\r\n");
  EXPECT_EQ(Visible(t.link->sent), Visible("\xff\xffss\r\n"));
}

// A DOOR32.SYS socket visit in telnet and UTF-8 mode, through the real descriptors.
TEST(CallerConnection, TelnetAndUtf8LayersFollowTheCommandLineWords) {
  // pair[0] plays the descriptor that DOOR32.SYS names, and pair[1] is the caller's end.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  DoorState s;
  s.DropType = 11;
  s.Drop.comm_type = 2;
  s.Drop.socket_handle = pair[0];
  s.TelnetMode = true;
  s.Utf8Caller = true;
  CallerConnection connection;
  connection.Follow(s);
  ASSERT_TRUE(connection.Open());
  // A refused telnet request, then é in UTF-8, then k. The telnet layer must see the bytes first:
  // the UTF-8 layer drops 255 as never valid, and the command would lose its start.
  const std::string from_caller = "\xff\xfd\x18\xc3\xa9k";
  ASSERT_EQ(::write(pair[1], from_caller.data(), from_caller.size()),
            static_cast<ssize_t>(from_caller.size()));
  EXPECT_EQ(connection.ReadByte(), 0x82);
  EXPECT_EQ(connection.ReadByte(), 'k');
  connection.Send("\xff");
  char got[64];
  // Everything sent so far is waiting in the socket, so one read returns the announcement, the
  // refusal and the doubled 255 in the order they were written.
  const ssize_t n = ::read(pair[1], got, sizeof got);
  ASSERT_GT(n, 0);
  EXPECT_EQ(Visible(std::string(got, static_cast<size_t>(n))),
            Visible(std::string(kAnnounce) + "\xff\xfc\x18\xff\xff"));
  connection.Close();
  ::close(pair[0]);
  ::close(pair[1]);
}

// DOOR32.SYS as the BBS packages write it (LF line ends) decides where the caller is.
TEST(CallerConnection, Door32SysAsBbsPackagesWriteItChoosesTheConnection) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const std::string socket = std::to_string(pair[0]);
  struct Case {
    const char* name;
    std::string head;  // lines 1 and 2: comm type and handle
    CallerFds fds;
    bool local_only;
  };
  // Comm type 2 with a handle uses that one descriptor for both directions, and a handle of -1
  // leaves the descriptors at their defaults. Comm type 0 wins over a usable handle and marks the
  // visit as local.
  const Case cases[] = {
      {"a socket door", "2\n" + socket + "\n", {pair[0], pair[0]}, false},
      {"no handle given", "2\n-1\n", {}, false},
      {"a local visit, whatever line 2 says", "0\n" + socket + "\n", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DoorState s;
    s.DropType = 11;
    ReadDoor32Sys(c.head + "38400\nSome BBS\n7\nVeronica Rosenthal\nVelvet Rose\n50\n60\n1\n2\n", s, {});
    EXPECT_EQ(ChooseCallerFds(s), c.fds);
    EXPECT_EQ(s.LocalOnly, c.local_only);
  }
  ::close(pair[0]);
  ::close(pair[1]);
}

// Without the words the bytes pass as they are.
TEST(CallerConnection, WithoutTheWordsNothingIsTranslated) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  DoorState s;
  s.DropType = 11;
  s.Drop.comm_type = 2;
  s.Drop.socket_handle = pair[0];
  CallerConnection connection;
  connection.Follow(s);
  ASSERT_TRUE(connection.Open());
  ASSERT_EQ(::write(pair[1], "\xff\xc3", 2), 2);
  EXPECT_EQ(connection.ReadByte(), 0xff);
  EXPECT_EQ(connection.ReadByte(), 0xc3);
  connection.Send("\xff");
  char got[8];
  // Exactly one byte: no telnet announcement came before it, and the 255 was not doubled.
  EXPECT_EQ(::read(pair[1], got, sizeof got), 1);
  connection.Close();
  ::close(pair[0]);
  ::close(pair[1]);
}

// The handlers must be in place before the raise, because SIGHUP ends a process by default. The
// two waits would take ten seconds together; with the hang-up noted both return at once, and
// WaitReadable reports true though it was given nothing to watch. The note outlives this test, so
// it is cleared for those that follow.
TEST(SystemClock, AHangUpCutsEveryLaterWaitShort) {
  InstallHangupSignals();
  std::raise(SIGHUP);
  SystemClock clock;
  const auto start = std::chrono::steady_clock::now();
  clock.Sleep(5);
  EXPECT_TRUE(clock.WaitReadable({}, 5));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  ClearHangupForTest();
}

}  // namespace
}  // namespace corvanta
