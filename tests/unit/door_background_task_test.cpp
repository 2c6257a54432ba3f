// Work left to a detached process: it keeps none of the visit's files or locks, and only one
// runs at a time.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "door/system/background_task.h"
#include "door/system/file_layer.h"
#include "in_temp_dir.h"

namespace corvanta {
namespace {

class BackgroundTaskTest : public testing::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    RunBackgroundWorkInline(false);
  }
  void TearDown() override {
    RunBackgroundWorkInline(true);
    InTempDir::TearDown();
  }
  // Whether `name` appears within a few seconds.
  static bool Appears(const char* name) {
    for (int i = 0; i < 500; ++i) {
      if (std::filesystem::exists(name)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(BackgroundTaskTest, TheWorkerKeepsNoneOfTheVisitsFilesOrLocks) {
  int connection[2];  // stands for the caller's connection, which must end with the visit
  ASSERT_EQ(::pipe(connection), 0);
  auto held = std::make_unique<FileLock>("players");
  StartInBackground("clearing", [] {
    FileLock lock("players");
    AppendToFile("done", "x");
  });
  // The second start finds the first still at work (waiting for the visit's lock).
  StartInBackground("clearing", [] { AppendToFile("twice", "x"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists("done")) << "the worker took a lock the visit holds";

  ::close(connection[1]);
  pollfd ended{connection[0], POLLIN, 0};
  ASSERT_EQ(::poll(&ended, 1, 5000), 1);
  char byte;
  EXPECT_EQ(::read(connection[0], &byte, 1), 0) << "the worker kept the caller's connection open";
  ::close(connection[0]);

  held.reset();
  EXPECT_TRUE(Appears("done"));
  EXPECT_FALSE(std::filesystem::exists("twice"));
  // Once it has ended, the next start runs again.
  for (int i = 0; i < 500 && !std::filesystem::exists("again"); ++i) {
    StartInBackground("clearing", [] { AppendToFile("again", "x"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(Appears("again"));
}

}  // namespace
}  // namespace corvanta
