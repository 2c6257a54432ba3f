/*
 * Checks how typed text becomes a number, and how prompts on a fake door return keys and lines
 * from scripted input or end the visit when none comes.
 */
#include <gtest/gtest.h>

#include "core/records/game_prompt.h"
#include "support/fakes.h"

namespace corvanta {
namespace {

// Reading stops at the first character that doesn't fit: 1e3 gives 1, as exponents aren't read,
// and a blank after the sign gives 0.
TEST(NumericValue, ReadsTheNumberAtTheStartOfTheText) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12}, {"  12abc", 12}, {"-3.5", -3.5}, {"+7", 7},          {".5", 0.5}, {"abc", 0}, {"", 0},
      {"   ", 0}, {"- 5", 0},      {"1e3", 1},     {"10.25.3", 10.25}, {"007", 7},  {"5 6", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value);
  }
}

// 2.5 goes down to 2 and 3.5 up to 4, but 2.51 is no half and gives 3. Values beyond the int range
// stop at its limits.
TEST(RoundedValue, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"2.51", 3},
      {"7", 7},
      {"x", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483648},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RoundedValue(c.text), c.value);
  }
}

// No Enter is typed, so one key is enough, and its lower case is kept.
TEST(AskKey, ReturnsTheFirstKeyAsTyped) {
  testing::FakeDoor fake;
  fake.transport.carrier_lost_after_input = false;
  fake.transport.Type("nq");
  EXPECT_EQ(AskKey(fake.door, 22, 1, 180), "n");
}

TEST(Ask, AnAnswerOfMinusOneEndsTheVisit) {
  testing::FakeDoor fake;
  fake.transport.carrier_lost_after_input = false;
  PromptOptions options;
  options.max_length = 20;
  options.timeout = 180;
  EXPECT_THROW(Ask(fake.door, options), DoorExit);
  EXPECT_EQ(fake.door.state.Answer, "-1");
}

// The same text as in the test above is returned here without a throw, so Ask can't decide by the
// text alone.
TEST(Ask, ACallerWhoTypesMinusOneHasOnlyTypedAnAnswer) {
  testing::FakeDoor fake;
  fake.transport.carrier_lost_after_input = false;
  fake.transport.Type("-1\r");
  PromptOptions options;
  options.max_length = 10;
  options.timeout = kAnswerTimeout;
  options.echo = 1;
  EXPECT_EQ(Ask(fake.door, options), "-1");
}

}  // namespace
}  // namespace corvanta
