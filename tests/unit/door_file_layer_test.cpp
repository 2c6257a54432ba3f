#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "door/system/file_layer.h"
#include "door/system/hangup_signals.h"
#include "unit/in_temp_dir.h"

namespace corvanta {
namespace {

using testing::InTempDir;
using Strings = std::vector<std::string>;

class FileLayer : public InTempDir {};

// True when another open of the side file could take the lock at once.
bool LockIsFree(const std::string& side_file) {
  // flock belongs to the open file, not to the process, so this second open conflicts even with a
  // lock held by the same test. O_CREAT lets the probe work before a side file exists, and closing
  // gives up whatever lock it took.
  int fd = ::open(side_file.c_str(), O_RDWR | O_CREAT, 0666);
  bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST_F(FileLayer, ResolvesTheLastComponentWithoutCase) {
  Put("7.REC", "upper");
  EXPECT_EQ(ResolvePath("7.rec"), "7.REC");
  EXPECT_EQ(ResolvePath("7.REC"), "7.REC");
  EXPECT_EQ(ReadFile("7.rec"), "upper");
  EXPECT_TRUE(FileExists("7.Rec"));
  // A missing file is created as the code spells it.
  EXPECT_EQ(ResolvePath("8.rec"), "8.rec");
  EXPECT_FALSE(FileExists("8.rec"));
  EXPECT_EQ(ReadFile("8.rec"), std::nullopt);
  // An exact match wins over a case variant.
  Put("7.rec", "lower");
  // With both spellings on disk, each name reads its own file and neither shadows the other.
  EXPECT_EQ(ReadFile("7.rec"), "lower");
  EXPECT_EQ(ReadFile("7.REC"), "upper");
}

// What each operation does with a file that is on disk under another spelling than the code's
// "players.rec": DOS upper case and lower case are found at once; any other mixed case is still
// found by reading and appending, while a whole rewrite makes the file as the code spells it.
TEST_F(FileLayer, EveryOperationFindsTheUsualSpellings) {
  struct Case {
    const char* on_disk;
    const char* wanted;
    // False where a rewrite makes a second file beside the one on disk instead of replacing it.
    bool rewrite_finds_it;
  } cases[] = {
      {"players.rec", "players.rec", true},  {"PLAYERS.REC", "players.rec", true},
      {"players.rec", "PLAYERS.REC", true},  {"players.rec", "Players.Rec", true},
      {"Players.Rec", "players.rec", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.on_disk) + " wanted as " + c.wanted);
    for (const std::string& name : Names()) std::filesystem::remove(name);
    Put(c.on_disk, "A\r\n");
    EXPECT_TRUE(FileExists(c.wanted));
    EXPECT_EQ(ReadFile(c.wanted), "A\r\n");
    AppendToFile(c.wanted, "B\r\n");
    EXPECT_EQ(Get(c.on_disk), "A\r\nB\r\n");
    // The append went into the existing file under its own spelling; a second file would show
    // here.
    EXPECT_EQ(Names(), Strings{c.on_disk});
    WriteFileAtomic(c.wanted, "C\r\n");
    if (c.rewrite_finds_it) {
      EXPECT_EQ(Names(), Strings{c.on_disk});
      EXPECT_EQ(Get(c.on_disk), "C\r\n");
      RemoveFile(c.wanted);
      EXPECT_EQ(Names(), Strings{});
    } else {
      // The new file is the one every later read finds first.
      EXPECT_EQ(ReadFile(c.wanted), "C\r\n");
      RemoveFile(c.wanted);
      // Only the exact match was deleted. Players.Rec is still there with its text from before the
      // rewrite, so a later read would find that again.
      EXPECT_EQ(Names(), Strings{c.on_disk});
    }
  }
}

// A big game's directory is read for other spellings once per visit at most, and never while
// the visit holds a lock that other nodes may be waiting for.
TEST_F(FileLayer, TheDirectoryIsReadOncePerRunAndNeverUnderALock) {
  Put("Corvant.Log", "A\r\n");
  {
    FileLock lock("players");
    EXPECT_FALSE(FileExists("corvant.log"));
  }
  EXPECT_TRUE(FileExists("corvant.log"));
  // Made after the run's one reading, under a spelling the game never uses itself.
  Put("Message.Ply", "B\r\n");
  EXPECT_EQ(ReadFile("message.ply"), std::nullopt);
  std::filesystem::remove("Corvant.Log");
  EXPECT_FALSE(FileExists("corvant.log"));  // a listed name counts only while it is there
  ForgetListedDirectories();
  EXPECT_EQ(ReadFile("message.ply"), "B\r\n");
}

TEST_F(FileLayer, TakesDosSeparatorsAndDirectoriesAsWritten) {
  std::filesystem::create_directories("Bbs/gen");
  Put("Bbs/gen/BLT1.ANS", "x");
  EXPECT_EQ(ResolvePath("Bbs\\gen\\blt1.ans"), "Bbs/gen/BLT1.ANS");
  EXPECT_EQ(ReadFile("Bbs\\gen\\blt1.ans"), "x");
  // Only the last component is matched without case.
  EXPECT_EQ(ResolvePath("bbs/gen/blt1.ans"), "bbs/gen/blt1.ans");
  EXPECT_FALSE(FileExists("bbs\\gen\\blt1.ans"));
}

// Only CR followed by LF counts as one line end. In "a\n\rb" the LF ends "a" and the CR ends an
// empty line, giving three lines. A line end at the close of the text adds no empty line after it,
// and an empty text has no lines at all.
TEST(SplitLines, AcceptsEveryLineEnd) {
  struct Case {
    std::string text;
    Strings lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

TEST(JoinCrLf, EndsEveryLine) {
  EXPECT_EQ(JoinCrLf({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(JoinCrLf({}), "");
}

TEST_F(FileLayer, ReadsLinesOfAFile) {
  Put("today.dat", "JANE DOE\nBOB\r\n");
  EXPECT_EQ(ReadLines("TODAY.DAT"), (Strings{"JANE DOE", "BOB"}));
  EXPECT_EQ(ReadLines("nothing.dat"), std::nullopt);
}

TEST_F(FileLayer, AtomicRewriteReplacesTheExistingFileAndLeavesNoTemporary) {
  Put("7.REC", "old contents that are longer");
  WriteFileAtomic("7.rec", "new");
  EXPECT_EQ(Get("7.REC"), "new");
  EXPECT_EQ(Names(), Strings{"7.REC"});
  WriteFileAtomic("recnum.rec", "0\r\n");
  EXPECT_EQ(Names(), (Strings{"7.REC", "recnum.rec"}));
}

TEST_F(FileLayer, FailedRewriteThrowsWithTheCodeAndRemovesItsTemporary) {
  std::filesystem::create_directory("sub");
  // Renaming a file over a directory fails after the temporary was written.
  std::filesystem::create_directory("sub/7.rec");
  try {
    WriteFileAtomic("sub/7.rec", "data");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.code, 75);
  }
  // The one entry left is the directory 7.rec itself, so the temporary is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), {}), 1);
  try {
    WriteFileAtomic("missing/7.rec", "data");
    FAIL() << "no error";
  } catch (const FileError& e) {
    // A missing directory is reported with the same code as a missing file.
    EXPECT_EQ(e.code, 53);
  }
}

TEST_F(FileLayer, ARewriteTakesOverTheTemporaryOfAWriterKilledHalfWay) {
  Put("game.dat", "old");
  Put(".game.dat.tmp", "half of a much longer text");
  Put(".other.dat.tmp", "another file's");
  WriteFileAtomic("game.dat", "new");
  // The leftover for game.dat is gone although its old text was longer than the new one, while the
  // temporary of another file is not touched.
  EXPECT_EQ(Names(), (Strings{".other.dat.tmp", "game.dat"}));
  EXPECT_EQ(Get("game.dat"), "new");
}

TEST_F(FileLayer, RewritesOfOneFileFromManyProcessesNeverMixTheirTexts) {
  // Each writer's text is whole in the file after every one of its rewrites.
  std::vector<pid_t> writers;
  for (int w = 0; w < 4; ++w) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Length and letter both identify the writer: 1000 times "a" up to 1003 times "d". A text
      // that starts with "c" must therefore be 1002 bytes long and hold nothing but "c".
      const std::string text(1000 + w, static_cast<char>('a' + w));
      for (int i = 0; i < 200; ++i) WriteFileAtomic("game.dat", text);
      // Leaves without running the test program's own clean-up, which belongs to the parent.
      _exit(0);
    }
    writers.push_back(pid);
  }
  for (int i = 0; i < 200; ++i) {
    const std::optional<std::string> text = ReadFile("game.dat");
    // No writer may have finished its first rewrite yet, so a missing file is no failure.
    if (!text) continue;
    ASSERT_FALSE(text->empty());
    ASSERT_EQ(text->size(), 1000u + static_cast<size_t>(text->front() - 'a')) << "a torn or mixed file";
    ASSERT_EQ(text->find_first_not_of(text->front()), std::string::npos) << "a mixed file";
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Zero means a normal exit; a writer ended by an uncaught FileError would show a signal here.
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(Names(), (Strings{"game.dat"}));
}

TEST_F(FileLayer, AnInjectedFaultFailsTheNthFileChangingStep) {
  Put("game.dat", "old");
  // A rewrite is two steps (the temporary file, the rename); an append or a delete one.
  for (long step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    InjectFileFault(FileFault::kFail, step);
    try {
      WriteFileAtomic("game.dat", "new");
      AppendToFile("log.txt", "line\r\n");
      RemoveFile("log.txt");
      ADD_FAILURE() << "no fault";
    } catch (const FileError& e) {
      EXPECT_EQ(e.code, 61);
    }
    // The failing step is counted too, and nothing after it was tried.
    EXPECT_EQ(FileStepsTaken(), step);
    EXPECT_EQ(Get("game.dat"), step <= 2 ? "old" : "new");
    // Only with step 4 had the append succeeded before the delete failed.
    EXPECT_EQ(FileExists("log.txt"), step == 4);
    for (const std::string& name : Names()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
    Put("game.dat", "old");
    // The fault has already fired, so this clean-up goes through and the next round starts without
    // log.txt.
    RemoveFile("log.txt");
  }
  // Leaves no fault armed for later tests in this process.
  InjectFileFault(FileFault::kFail, 0);
}

TEST_F(FileLayer, AnInjectedDeathEndsTheProcessBeforeTheStep) {
  Put("game.dat", "old");
  // The block runs in a child process, so the fault stays out of this one, but both work on the
  // same directory and the child's leftovers can be checked afterwards.
  EXPECT_EXIT(
      {
        InjectFileFault(FileFault::kDie, 2);
        WriteFileAtomic("game.dat", "new");
      },
      ::testing::ExitedWithCode(kFaultDeathStatus), "");
  // Killed before the rename: the old file stands; its temporary goes at the next rewrite.
  EXPECT_EQ(Get("game.dat"), "old");
  WriteFileAtomic("game.dat", "new");
  EXPECT_EQ(Names(), (Strings{"game.dat"}));
}

TEST_F(FileLayer, AnInjectedFailureStrikesOnceOrFromThenOn) {
  struct Case {
    FileFault fault;
    FaultRepeat repeat;
    int code;
    bool later_steps_fail;
  } cases[] = {
      {FileFault::kFail, FaultRepeat::kOnce, 61, false},
      {FileFault::kIoError, FaultRepeat::kOnce, 57, false},
      {FileFault::kFail, FaultRepeat::kFromThenOn, 61, true},
      {FileFault::kIoError, FaultRepeat::kFromThenOn, 57, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::filesystem::remove("log.txt");
    InjectFileFault(c.fault, 2, c.repeat);
    AppendToFile("log.txt", "one\r\n");
    for (int step = 2; step <= 4; ++step) {
      try {
        AppendToFile("log.txt", "more\r\n");
        EXPECT_TRUE(step > 2 && !c.later_steps_fail) << step;
      } catch (const FileError& e) {
        EXPECT_TRUE(step == 2 || c.later_steps_fail) << step;
        EXPECT_EQ(e.code, c.code);
      }
    }
    EXPECT_EQ(Get("log.txt"), c.later_steps_fail ? "one\r\n" : "one\r\nmore\r\nmore\r\n");
  }
  InjectFileFault(FileFault::kFail, 0);
}

TEST_F(FileLayer, AKillAfterAStepStrikesBeforeTheNextOrAtTheEnd) {
  Put("doomed", "x");
  EXPECT_EXIT(
      {
        InjectFileFault(FileFault::kDieAfter, 1);
        RemoveFile("doomed");
        AppendToFile("log.txt", "never\r\n");
      },
      ::testing::ExitedWithCode(kFaultDeathStatus), "");
  EXPECT_EQ(Get("doomed"), "<missing>");
  EXPECT_EQ(Get("log.txt"), "<missing>");
  EXPECT_EXIT(
      {
        InjectFileFault(FileFault::kDieAfter, 1);
        AppendToFile("log.txt", "last\r\n");
        FinishFileFaults();
        ::_exit(0);
      },
      ::testing::ExitedWithCode(kFaultDeathStatus), "");
  EXPECT_EQ(Get("log.txt"), "last\r\n");
}

TEST(ErrorCodeFor, MapsSystemErrorsToTheFrameworksNumbers) {
  EXPECT_EQ(ErrorCodeFor(ENOENT), 53);
  EXPECT_EQ(ErrorCodeFor(ENOSPC), 61);
  EXPECT_EQ(ErrorCodeFor(EACCES), 70);
  EXPECT_EQ(ErrorCodeFor(EPERM), 70);
  EXPECT_EQ(ErrorCodeFor(EISDIR), 75);
  EXPECT_EQ(ErrorCodeFor(ENOTDIR), 76);
  EXPECT_EQ(ErrorCodeFor(ENOMEM), 7);
  EXPECT_EQ(ErrorCodeFor(EIO), 57);
}

TEST_F(FileLayer, AppendsWholeLinesCreatingTheFile) {
  AppendToFile("palias.rec", "BULLSHIT\r\n");
  // The other spelling must find the file just created, not start a second one.
  AppendToFile("PALIAS.REC", "VELVET ROSE\r\n");
  EXPECT_EQ(Get("palias.rec"), "BULLSHIT\r\nVELVET ROSE\r\n");
}

TEST_F(FileLayer, RemovesOneFileAndIgnoresAMissingOne) {
  Put("CORVANT.BUL", "x");
  RemoveFile("corvant.bul");
  RemoveFile("corvant.bul");
  EXPECT_EQ(Names(), Strings{});
}

// A pattern has to cover the whole name: "*.rec" leaves x.recx and 7.rec.lck alone, and "?.msg"
// takes a single character before the dot, as in 7.MSG.
TEST_F(FileLayer, WildcardDeleteMatchesWithoutCaseAndSparesLockFiles) {
  for (const char* name : {"7.REC", "players.rec", "12.rec", "7.MSG", "corv0001.dat", "corvant.bul",
                           "corvg.BUL", "corvant.blt", "x.recx"}) {
    Put(name, "");
  }
  {
    FileLock lock("7.REC");
    FileLock players("players");
    RemoveMatching("*.rec");
    RemoveMatching("corv*.bul");
    RemoveMatching("?.msg");
  }
  // The side file of "7.REC" is named in lower case, and both side files stay on disk after their
  // locks are released.
  EXPECT_EQ(Names(), (Strings{"7.rec.lck", "corv0001.dat", "corvant.blt", "players.lck", "x.recx"}));
}

TEST_F(FileLayer, WildcardDeleteLeavesDirectories) {
  std::filesystem::create_directory("old.rec");
  RemoveMatching("*.rec");
  EXPECT_TRUE(std::filesystem::is_directory("old.rec"));
}

TEST_F(FileLayer, CopiesIntoADirectoryOrOntoAFile) {
  Put("corvantg.blt", "colour");
  std::filesystem::create_directory("gen");
  Put("gen/CORVANTG.BLT", "old");
  // An empty result means success; otherwise it is not empty, and no exception is expected. The
  // old file in gen has other contents, so it is replaced.
  EXPECT_EQ(CopyFileTo("CORVANTG.BLT", "gen"), "");
  EXPECT_EQ(Get("gen/CORVANTG.BLT"), "colour");
  // A copy that is already there is not written again.
  struct stat first {
  }, again{};
  ::stat("gen/CORVANTG.BLT", &first);
  EXPECT_EQ(CopyFileTo("CORVANTG.BLT", "gen"), "");
  ::stat("gen/CORVANTG.BLT", &again);
  // The same inode shows that the file was not replaced; a new file renamed over it would have
  // another.
  EXPECT_EQ(again.st_ino, first.st_ino);
  // The target is no directory, so it is taken as the name of the copy.
  EXPECT_EQ(CopyFileTo("corvantg.blt", "gen\\blt9.ans"), "");
  EXPECT_EQ(Get("gen/blt9.ans"), "colour");
  EXPECT_NE(CopyFileTo("corvantg.blt", ""), "");
  EXPECT_NE(CopyFileTo("missing.blt", "gen"), "");
  EXPECT_NE(CopyFileTo("corvantg.blt", "nowhere/x.ans"), "");
}

TEST_F(FileLayer, LockIsReentrantAndReleasedByTheLastHolder) {
  {
    FileLock outer("players");
    EXPECT_FALSE(LockIsFree("players.lck"));
    {
      // Another spelling is still the same lock. If it waited for the side file through a second
      // open, the process would block on itself.
      FileLock inner("PLAYERS");
      EXPECT_FALSE(LockIsFree("players.lck"));
    }
    // The inner holder is gone, but the lock must last as long as the outer one.
    EXPECT_FALSE(LockIsFree("players.lck"));
  }
  EXPECT_TRUE(LockIsFree("players.lck"));
}

// The hook before a wait runs only when another holder makes the lock wait, once, and the
// lock is taken after it; a free lock or one this process holds already never runs it.
TEST_F(FileLayer, AHookRunsOnceBeforeAWaitOnAnotherHoldersLock) {
  int runs = 0;
  {
    FileLock free("maint.dat", [&] { ++runs; });
  }
  EXPECT_EQ(runs, 0);
  {
    FileLock held("maint.dat");
    FileLock again("maint.dat", [&] { ++runs; });
    EXPECT_EQ(runs, 0);
  }
  const int holder = ::open("maint.dat.lck", O_RDWR | O_CREAT, 0666);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  {
    // The other holder lets go from inside the hook: the wait that follows then ends.
    FileLock waited("maint.dat", [&] {
      ++runs;
      ::flock(holder, LOCK_UN);
    });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(LockIsFree("maint.dat.lck"));
  }
  ::close(holder);
  EXPECT_TRUE(LockIsFree("maint.dat.lck"));
}

TEST_F(FileLayer, LockIsReleasedWhenAnExceptionLeaves) {
  try {
    FileLock lock("7.REC");
    throw FileError(57, "7.REC", "test");
  } catch (const FileError&) {
  }
  // Unwinding destroyed the lock before the handler ran.
  EXPECT_TRUE(LockIsFree("7.rec.lck"));
}

// A wait on a lock another process holds: a signal that only interrupts it is waited
// through, a hang-up ends it with a FileError, both for the shared lock and for a rewrite's
// lock on its temporary file.
TEST_F(FileLayer, AWaitOnALockOutlastsInterruptionsButNotAHangUp) {
  InstallHangupSignals();
  struct sigaction interrupt {};
  interrupt.sa_handler = [](int) {};  // no SA_RESTART: the wait sees EINTR
  ::sigaction(SIGUSR1, &interrupt, nullptr);
  const struct {
    const char* held;
    std::function<void()> wait;
  } waits[] = {
      {"players.lck", [] { FileLock lock("players"); }},
      {".players.rec.tmp", [] { WriteFileAtomic("players.rec", "new\r\n"); }},
  };
  for (const bool hang_up : {false, true}) {
    for (const auto& w : waits) {
      SCOPED_TRACE(std::string(w.held) + (hang_up ? " with a hang-up" : " with a plain signal"));
      ClearHangupForTest();
      Put("players.rec", "old\r\n");
      const int holder = ::open(w.held, O_RDWR | O_CREAT, 0666);
      ASSERT_EQ(::flock(holder, LOCK_EX), 0);
      std::atomic<bool> done{false};
      const pthread_t waiter = ::pthread_self();
      // Signals until the wait ends; the holder lets go after a few of them without a
      // hang-up, and only once the wait gave up (or two seconds passed) with one.
      std::thread other([&] {
        for (int tick = 0; !done; ++tick) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          if (!done) ::pthread_kill(waiter, hang_up ? SIGHUP : SIGUSR1);
          if (tick == (hang_up ? 100 : 5)) ::flock(holder, LOCK_UN);
        }
      });
      bool failed = false;
      try {
        w.wait();
      } catch (const FileError& e) {
        failed = true;
        EXPECT_NE(std::string(e.what()).find("hung up"), std::string::npos) << e.what();
      }
      done = true;
      other.join();
      ::close(holder);
      EXPECT_EQ(failed, hang_up);
      EXPECT_EQ(Get("players.rec"), w.held[0] == '.' && !hang_up ? "new\r\n" : "old\r\n");
    }
  }
  ClearHangupForTest();
  ::signal(SIGUSR1, SIG_DFL);
}

}  // namespace
}  // namespace corvanta
