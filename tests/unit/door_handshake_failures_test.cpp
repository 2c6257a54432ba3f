// What the door server remembers of refused addresses: the back-off between tries, the one
// log line a minute, the book's cap, and each member's share of places.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "door/server/handshake_failures.h"
#include "door/server/member_places.h"
#include "unit/in_temp_dir.h"

namespace corvanta {
namespace {

constexpr int64_t kT = 1'800'000'000;

TEST(FailureBook, WrongCredentialsBackOffDoublingUpToAMinuteAndAreForgiven) {
  FailureBook book;
  struct Step {
    int64_t at;  // seconds after kT of the failure
    int64_t wait;
  };
  // Five free tries, then 2, 4, 8, 16, 32 and at most 60 seconds between tries.
  const Step steps[] = {{0, 0},  {1, 0},   {2, 0},   {3, 0},   {4, 2},    {6, 4},
                        {10, 8}, {18, 16}, {34, 32}, {66, 60}, {126, 60}, {186, 60}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    book.RecordFailure("192.0.2.7", kT + s.at);
    EXPECT_EQ(book.BackOffLeft("192.0.2.7", kT + s.at), s.wait);
  }
  EXPECT_EQ(book.BackOffLeft("192.0.2.7", kT + 186 + 59), 1);
  EXPECT_EQ(book.BackOffLeft("192.0.2.7", kT + 186 + 60), 0);
  EXPECT_EQ(book.BackOffLeft("192.0.2.7", kT + 100), 60) << "a clock set back waits no longer";
  EXPECT_EQ(book.BackOffLeft("198.51.100.1", kT + 186), 0) << "another address never waits";
  // Ten quiet minutes, and the count starts over.
  book.RecordFailure("192.0.2.7", kT + 186 + kForgetSeconds + 1);
  EXPECT_EQ(book.BackOffLeft("192.0.2.7", kT + 186 + kForgetSeconds + 1), 0);
  EXPECT_EQ(book.records()[0].failures, 1);
  book.NoteRefusal("198.51.100.1", kT + 186);  // refused, but no wrong credentials
  EXPECT_TRUE(book.HasFailed("192.0.2.7"));
  EXPECT_FALSE(book.HasFailed("198.51.100.1"));
  EXPECT_FALSE(book.HasFailed("203.0.113.9"));
  EXPECT_TRUE(book.Forgive("192.0.2.7"));
  EXPECT_FALSE(book.HasFailed("192.0.2.7"));
  EXPECT_FALSE(book.Forgive("192.0.2.7"));
}

TEST(FailureBook, RefusalsOfOneAddressAreLoggedOnceAMinuteWithTheirCount) {
  FailureBook book;
  const LogTurn first = book.NoteRefusal("192.0.2.7", kT);
  EXPECT_TRUE(first.log);
  EXPECT_EQ(first.also_refused, 0);
  for (int i = 1; i < 1000; ++i) EXPECT_FALSE(book.NoteRefusal("192.0.2.7", kT + i * 59 / 1000).log);
  EXPECT_TRUE(book.NoteRefusal("198.51.100.1", kT + 30).log) << "each address has its own minute";
  const LogTurn next = book.NoteRefusal("192.0.2.7", kT + 60);
  EXPECT_TRUE(next.log);
  EXPECT_EQ(next.also_refused, 999);
  EXPECT_EQ(next.since, kT);
  EXPECT_TRUE(book.NoteRefusal("192.0.2.7", kT + 10).log) << "a clock set back does not silence the log";
}

TEST(FailureBook, TheFileIsCappedAndSurvivesDamage) {
  FailureBook book;
  for (int i = 0; i < 1000; ++i)
    book.NoteRefusal("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), kT + i);
  ASSERT_EQ(book.records().size(), kMostAddresses);
  EXPECT_EQ(book.records().front().address, "10.0.2.232") << "the stalest went first";
  const std::string text = book.Text();
  EXPECT_LT(text.size(), 16'000U);
  EXPECT_EQ(FailureBook::Parse(text).records(), book.records());
  // Lines it cannot read are dropped; every cut of a good file reads.
  const std::string good = "192.0.2.7 6 1800000000 1800000000 3\n[bad line\n2001:db8::5 1 1800000001 0 0\n";
  EXPECT_EQ(FailureBook::Parse(good).records().size(), 2U);
  EXPECT_EQ(FailureBook::Parse("192.0.2.7 -1 0 0 0\n192.0.2.7 x 0 0 0\n").records().size(), 0U);
  for (size_t cut = 0; cut <= good.size(); ++cut)
    EXPECT_LE(FailureBook::Parse(good.substr(0, cut)).records().size(), 2U);
  // Quiet addresses leave the book when it next changes, unless a count waits for its line.
  FailureBook quiet = FailureBook::Parse("192.0.2.7 6 1800000000 1800000000 0\n192.0.2.8 0 0 1800000000 4\n");
  quiet.RecordFailure("198.51.100.1", kT + kForgetSeconds + 1);
  ASSERT_EQ(quiet.records().size(), 2U);
  EXPECT_EQ(quiet.records()[0].address, "192.0.2.8");
}

using MemberPlaces = testing::InTempDir;

TEST_F(MemberPlaces, OneMembersFullHouseLeavesAnothersPlacesFree) {
  int vrx[3];
  for (int& fd : vrx) {
    fd = TakeMemberPlace("VRX", 3);
    ASSERT_GE(fd, 0);
  }
  EXPECT_EQ(TakeMemberPlace("vrx", 3), -1) << "the tag's case names the same member";
  const int drg = TakeMemberPlace("DRG", 3);
  EXPECT_GE(drg, 0);
  // A visit that ends gives its place back.
  close(vrx[1]);
  const int again = TakeMemberPlace("VRX", 3);
  EXPECT_GE(again, 0);
  EXPECT_EQ(TakeMemberPlace("VRX", 3), -1);
  for (int fd : {vrx[0], vrx[2], drg, again}) close(fd);
}

}  // namespace
}  // namespace corvanta
