// Number texts, name case, delays and the code page conversion.
#include <gtest/gtest.h>

#include <string>

#include "door/rendering/output.h"
#include "door/system/hangup_signals.h"
#include "door/text/cp437.h"
#include "door/text/number_text.h"
#include "door/text/proper_name.h"
#include "door/text/text.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

using testing::FakeDoor;
using testing::Visible;

// Checks the small helpers that turn numbers, names and code page bytes into text, and the two
// pauses that run on the clock. The text helpers are plain functions, tested with tables of input
// and expected result. The pauses need a FakeDoor, whose clock shows how long they took and whose
// console and transport supply what may cut them short. Hang-ups are noted outside the door, so a
// test that causes one has to clear it again.
TEST(NumberText, PrintsLikeBasic) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {7, " 7"},
      {-7, "-7"},
      {12.5, " 12.5"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {1234567, " 1234567"},
      {250000, " 250000"},
      {2147483647, " 2147483647"},
      {1.1f, " 1.1"},
      {0.1f * 3, " .3"},
      {2.0f / 3, " .6666667"},
      {123456.78, " 123456.8"},
      {0.0001, " .0001"},
      {1.5e-6, " 1.5E-06"},
      {1e20, " 1E+20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText(c.value), c.text);
  }
  // PrintNumber adds a blank after the number, on top of the leading one that stands in for the
  // sign of numbers not below zero.
  EXPECT_EQ(PrintNumber(7), " 7 ");
  EXPECT_EQ(PrintNumber(-2.5), "-2.5 ");
}

TEST(ProperName, CapitalisesEachRunOfLetters) {
  struct Case {
    const char* name;
    const char* proper;
  } cases[] = {
      {"VELVET ROSE", "Velvet Rose"},
      {"O'HARA", "O'Hara"},
      {"JOHN SMITH III", "John Smith III"},
      {"mary-jane smith ii", "Mary-Jane Smith II"},
      {"AL DE LA CRUZ IV", "Al De La Cruz IV"},
      {"BOB IV", "Bob Iv"},
      {"JOHN SMITH VI", "John Smith Vi"},
      {"DJ 2COOL", "Dj 2Cool"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    // Changes the string in place. A closing II, III or IV stays in capitals after a first and
    // last name, but "BOB IV" becomes "Bob Iv", and VI is never kept.
    ProperName(name);
    EXPECT_EQ(name, c.proper);
  }
}

TEST(UpperEquals, ComparesTheUpperCasedTextWithoutCopying) {
  struct Case {
    const char* text;
    const char* upper;
    bool equal;
  } cases[] = {
      {"Velvet Rose", "VELVET ROSE", true},
      {"VELVET ROSE", "VELVET ROSE", true},
      {"velvet rose", "velvet rose", false},
      {"Velvet Ros", "VELVET ROSE", false},
      {"", "", true},
      {"a\xe9", "A\xe9", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperEquals(c.text, c.upper), c.equal) << c.text;
  }
}

TEST(Delay, SleepsOnTheClock) {
  FakeDoor f;
  Delay(f.door, 0);
  // Zero and negative lengths return at once without sleeping.
  Delay(f.door, -2);
  EXPECT_EQ(f.clock.slept, 0);
  Delay(f.door, 3);
  EXPECT_EQ(f.clock.slept, 3);
  EXPECT_EQ(f.clock.Elapsed(), 3);
}

// A caller who hangs up in a pause is noticed then, not when the pause is over.
TEST(Delay, AHangUpOfTheConnectionEndsThePauseAndIsNoted) {
  using Pause = void (*)(Door&, int);
  for (Pause pause : {&Delay, &DelayOrLocalKey}) {
    FakeDoor f;
    f.transport.open = true;
    f.clock.hangup_at = 1.5;
    pause(f.door, 5);
    EXPECT_EQ(f.clock.Elapsed(), 1.5);
    EXPECT_TRUE(HangupSignalled());
    // The note outlives the FakeDoor, so without this the LOCAL check below would find it still
    // set.
    ClearHangupForTest();

    // A LOCAL visit has no connection to watch.
    FakeDoor local;
    local.door.state.RemoteCaller = false;
    local.transport.open = true;
    local.clock.hangup_at = 1.5;
    pause(local.door, 5);
    EXPECT_EQ(local.clock.Elapsed(), 5);
    EXPECT_FALSE(HangupSignalled());
  }
}

TEST(DelayOrLocalKey, ALocalKeyEndsTheWaitAndIsTaken) {
  FakeDoor f;
  // The first wait must take both halves of F3. Were the 61 left behind, the next wait would read
  // it as a plain key.
  f.console.keys = {0, 61, 'x'};  // F3, then a plain key
  DelayOrLocalKey(f.door, 3);
  EXPECT_EQ(f.clock.Elapsed(), 0);
  ASSERT_EQ(f.console.keys.size(), 1u);
  DelayOrLocalKey(f.door, 3);
  EXPECT_TRUE(f.console.keys.empty());
  EXPECT_EQ(f.clock.Elapsed(), 0);
}

TEST(DelayOrLocalKey, WaitsTheWholeTimeWithoutAKey) {
  FakeDoor f;
  DelayOrLocalKey(f.door, 3);
  EXPECT_EQ(f.clock.Elapsed(), 3);
  // A door without a local console still waits the full time: 3 + 2 = 5 seconds.
  f.door.console = nullptr;
  DelayOrLocalKey(f.door, 2);
  EXPECT_EQ(f.clock.Elapsed(), 5);
}

TEST(DelayOrLocalKey, ACallerKeyDoesNotEndItOrMakeItSpin) {
  FakeDoor f;
  f.transport.Type("y");  // waiting at once on the connection, which this wait ignores
  DelayOrLocalKey(f.door, 2);
  // The range leaves room for a wait made of several short sleeps.
  EXPECT_GE(f.clock.Elapsed(), 1.9);
  EXPECT_LE(f.clock.Elapsed(), 2.1);
}

TEST(Cp437, BoxCharactersToUtf8AndBack) {
  EXPECT_EQ(Visible(Cp437ToUtf8("\xC9\xCD\xBB")), Visible("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"));
  EXPECT_EQ(Visible(Cp437ToUtf8("\xB0\xDB \x82\xFF")), Visible("\xE2\x96\x91\xE2\x96\x88 \xC3\xA9\xC2\xA0"));
  // ANSI sequences and control bytes pass unchanged.
  EXPECT_EQ(Cp437ToUtf8("\x1b[1;37;40mA\r\n\a\x7f"), "\x1b[1;37;40mA\r\n\a\x7f");
  EXPECT_EQ(Cp437CodePoint(0xC4), U'\u2500');

  EXPECT_EQ(CodePointToCp437(U'\u2554'), '\xC9');
  EXPECT_EQ(CodePointToCp437(U'\u2588'), '\xDB');
  EXPECT_EQ(CodePointToCp437(U'\u00E9'), '\x82');
  EXPECT_EQ(CodePointToCp437(U'A'), 'A');
  // The euro sign has no place in the code page, so it becomes a question mark.
  EXPECT_EQ(CodePointToCp437(U'\u20AC'), '?');
}

TEST(Cp437, EveryHighByteRoundTrips) {
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    // The cast is needed because char may be signed, which would make these bytes negative. Two
    // bytes sharing a code point would also fail here, since only one could come back.
    EXPECT_EQ(static_cast<uint8_t>(CodePointToCp437(Cp437CodePoint(static_cast<uint8_t>(byte)))), byte);
  }
}

}  // namespace
}  // namespace corvanta
