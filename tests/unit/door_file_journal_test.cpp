// A change to several files through the journal: whole or not at all, whatever step fails.

#include <functional>
#include <string>
#include <vector>

#include "door/system/file_journal.h"
#include "door/system/file_layer.h"
#include "unit/fault_walk.h"
#include "unit/in_temp_dir.h"

namespace corvanta {
namespace {

using testing::InTempDir;

constexpr char kJournalName[] = "change.jnl";

class FileJournalTest : public InTempDir {
 protected:
  // Two records and a message file before the change.
  static void Before() {
    Put("1.rec", "rosie old\r\n");
    Put("2.rec", "jack old\r\n");
    Put("2.msg", "opened\r\n");
    Put("2.tmp", "scratch\r\n");
  }
  // The change: both records rewritten, a notice appended, a scratch file removed.
  static FileJournal Change() {
    FileJournal journal;
    journal.Write("1.rec", "rosie new\r\n");
    journal.Write("2.rec", "jack new\r\n");
    journal.Append("2.msg", "notice\r\n");
    journal.Remove("2.tmp");
    return journal;
  }
  // The four files as they stand.
  static std::vector<std::string> State() { return {Get("1.rec"), Get("2.rec"), Get("2.msg"), Get("2.tmp")}; }
  static std::vector<std::string> StateBefore() {
    return {"rosie old\r\n", "jack old\r\n", "opened\r\n", "scratch\r\n"};
  }
  static std::vector<std::string> StateAfter() {
    return {"rosie new\r\n", "jack new\r\n", "opened\r\nnotice\r\n", "<missing>"};
  }
};

TEST_F(FileJournalTest, ACommitMakesTheWholeChangeAndLeavesNoJournal) {
  Before();
  Change().Commit(kJournalName);
  EXPECT_EQ(State(), StateAfter());
  EXPECT_FALSE(FileExists(kJournalName));
  EXPECT_FALSE(FinishJournal(kJournalName));
  EXPECT_EQ(State(), StateAfter());
}

TEST_F(FileJournalTest, AFaultAtAnyStepLeavesTheWholeChangeOrNoneOnceFinished) {
  int befores = 0, afters = 0;
  testing::ForEveryFault([&](const testing::FaultKind& kind, long step) {
    for (const std::string& name : Names()) std::filesystem::remove(name);
    Before();
    const bool struck = testing::RunWithFault(
        kind, step, [] { Change().Commit(kJournalName); },
        [&kind](const FileError& e) { EXPECT_EQ(e.code, kind.fault == FileFault::kFail ? 61 : 57); });
    // The next taker of the locks, with the disk working again.
    FinishJournal(kJournalName);
    const std::vector<std::string> state = State();
    EXPECT_TRUE(state == StateBefore() || state == StateAfter()) << state[0] << state[1] << state[2];
    befores += state == StateBefore();
    afters += state == StateAfter();
    EXPECT_FALSE(FileExists(kJournalName));
    return struck;
  });
  // Faults in the journal's own write undo, those after it complete.
  EXPECT_GT(befores, 0);
  EXPECT_GT(afters, 6);
}

TEST_F(FileJournalTest, AnAppendTakenAgainAddsOnlyWhatIsMissing) {
  struct Case {
    const char* name;
    std::string file;  // the message file when the journal is found
    std::string expected;
  } cases[] = {
      {"not appended", "opened\r\n", "opened\r\nnotice\r\n"},
      {"cut short by a full disk", "opened\r\nnot", "opened\r\nnotice\r\n"},
      {"appended whole", "opened\r\nnotice\r\n", "opened\r\nnotice\r\n"},
      {"appended, then a message after it", "opened\r\nnotice\r\nhello\r\n", "opened\r\nnotice\r\nhello\r\n"},
      {"a message came first", "opened\r\nhello\r\n", "opened\r\nhello\r\nnotice\r\n"},
  };
  const std::string journal = JournalText({{FileJournal::Step::Kind::kAppend, "2.msg", "notice\r\n", 8},
                                           {FileJournal::Step::Kind::kWrite, "2.rec", "jack new\r\n", -1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("2.msg", c.file);
    Put(kJournalName, journal);
    EXPECT_TRUE(FinishJournal(kJournalName));
    EXPECT_EQ(Get("2.msg"), c.expected);
    EXPECT_EQ(Get("2.rec"), "jack new\r\n");
    EXPECT_FALSE(FileExists(kJournalName));
  }
  // The owner of a message file that went meanwhile gets no new one.
  std::filesystem::remove("2.msg");
  Put(kJournalName, journal);
  FinishJournal(kJournalName);
  EXPECT_EQ(Get("2.msg"), "<missing>");
}

TEST_F(FileJournalTest, AJournalThatIsNotWholeChangesNothing) {
  // Contents that hold the journal's own markers, and every prefix of the text.
  const std::vector<FileJournal::Step> steps = {{FileJournal::Step::Kind::kWrite, "1.rec", "a\nEND\n", -1},
                                                {FileJournal::Step::Kind::kRemove, "2.tmp", "", -1}};
  const std::string text = JournalText(steps);
  EXPECT_EQ(ParseJournal(text), steps);
  for (size_t size = 0; size < text.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ParseJournal(text.substr(0, size)), std::nullopt);
  }
  Put("2.tmp", "scratch\r\n");
  Put(kJournalName, text.substr(0, text.size() - 1));
  EXPECT_TRUE(FinishJournal(kJournalName));
  EXPECT_EQ(Get("1.rec"), "<missing>");
  EXPECT_EQ(Get("2.tmp"), "scratch\r\n");
  EXPECT_FALSE(FileExists(kJournalName));
}

// Rewrites flushed together: a fault anywhere, then the rollback, leaves the files as they
// were or as the batch left them, a file the batch made included.
TEST_F(FileJournalTest, RewritesFlushedTogetherAreWholeOrRolledBackAtAnyFault) {
  static constexpr char kKeptList[] = "batch.jnl";
  const auto batch = [] {
    {
      FlushTogether together(kKeptList, {"1.rec", "2.rec", "3.rec"});
      WriteFileAtomic("1.rec", "rosie new\r\n");
      WriteFileAtomic("2.rec", "jack new\r\n");
      WriteFileAtomic("3.rec", "new house\r\n");
    }
    RemoveKeptVersions(kKeptList, {"1.rec", "2.rec", "3.rec"});
  };
  const auto state = [] { return std::vector<std::string>{Get("1.rec"), Get("2.rec"), Get("3.rec")}; };
  const std::vector<std::string> before = {"rosie old\r\n", "jack old\r\n", "<missing>"};
  const std::vector<std::string> after = {"rosie new\r\n", "jack new\r\n", "new house\r\n"};
  int befores = 0, afters = 0;
  testing::ForEveryFault([&](const testing::FaultKind& kind, long step) {
    for (const std::string& name : Names()) std::filesystem::remove(name);
    Before();
    const bool struck = testing::RunWithFault(kind, step, batch, [](const FileError&) {});
    RollBackFiles(kKeptList);
    befores += state() == before;
    afters += state() == after;
    EXPECT_TRUE(state() == before || state() == after) << state()[0] << state()[1] << state()[2];
    EXPECT_FALSE(FileExists(kKeptList));
    if (!struck) {
      EXPECT_FALSE(FileExistsAsSpelled(".1.rec.was"));
    }
    return struck;
  });
  EXPECT_GT(befores, 6);
  EXPECT_GT(afters, 0);
}

// The kept versions of a finished batch undo nothing once its list is gone: left behind
// (their removal never ran), the next batch replaces them with its own and rolls back to
// those. A removal that finds a list leaves the kept versions its rollback needs.
TEST_F(FileJournalTest, KeptVersionsLeftBehindAreReplacedAndAListKeepsThem) {
  static constexpr char kKeptList[] = "batch.jnl";
  Put("1.rec", "rosie old\r\n");
  {
    FlushTogether together(kKeptList, {"1.rec"});
    WriteFileAtomic("1.rec", "rosie day one\r\n");
  }
  EXPECT_EQ(Get(".1.rec.was"), "rosie old\r\n");
  EXPECT_FALSE(RollBackFiles(kKeptList));
  EXPECT_EQ(Get("1.rec"), "rosie day one\r\n");
  // Killed at the flush, after the rewrite: the list is there.
  ASSERT_TRUE(testing::RunWithFault(testing::kFaultKinds[0], 6, [] {
    FlushTogether together(kKeptList, {"1.rec"});
    WriteFileAtomic("1.rec", "rosie day two\r\n");
  }));
  ASSERT_EQ(Get("1.rec"), "rosie day two\r\n");
  RemoveKeptVersions(kKeptList, {"1.rec"});
  EXPECT_EQ(Get(".1.rec.was"), "rosie day one\r\n");
  EXPECT_TRUE(RollBackFiles(kKeptList));
  EXPECT_EQ(Get("1.rec"), "rosie day one\r\n");
}

}  // namespace
}  // namespace corvanta
