// The fault walks' common part: every kind of file fault (a kill before and after the step, a
// full disk and a failing disk, once and from then on), struck at every step of a change.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "door/system/file_layer.h"

namespace corvanta::testing {

struct FaultKind {
  const char* name;
  FileFault fault;
  FaultRepeat repeat;
};

inline constexpr FaultKind kFaultKinds[] = {
    {"killed before", FileFault::kDie, FaultRepeat::kOnce},
    {"killed after", FileFault::kDieAfter, FaultRepeat::kOnce},
    {"full disk once", FileFault::kFail, FaultRepeat::kOnce},
    {"full disk from then on", FileFault::kFail, FaultRepeat::kFromThenOn},
    {"disk error once", FileFault::kIoError, FaultRepeat::kOnce},
    {"disk error from then on", FileFault::kIoError, FaultRepeat::kFromThenOn},
};

// Run `change` with a fault of `kind` at file-changing step `step`: a kill in a child that dies
// there, a disk fault here, the error the change lets out handed to `failed` (without one, such
// an error fails the test). True when the fault struck, i.e. the change has that many steps; a
// fault that background work met and kept to itself struck all the same.
inline bool RunWithFault(const FaultKind& kind, long step, const std::function<void()>& change,
                         const std::function<void(const FileError&)>& failed = nullptr) {
  if (kind.fault == FileFault::kDie || kind.fault == FileFault::kDieAfter) {
    const pid_t child = ::fork();
    if (child == 0) {
      InjectFileFault(kind.fault, step, kind.repeat);
      change();
      FinishFileFaults();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the change crashed at step " << step;
    return WIFEXITED(status) && WEXITSTATUS(status) == kFaultDeathStatus;
  }
  InjectFileFault(kind.fault, step, kind.repeat);
  bool threw = false;
  try {
    change();
  } catch (const FileError& e) {
    threw = true;
    if (failed) {
      failed(e);
    } else {
      ADD_FAILURE() << e.what();
    }
  }
  const bool struck = threw || FileStepsTaken() >= step;
  InjectFileFault(kind.fault, 0);
  return struck;
}

// Each kind of fault at every `stride`th step in turn, until `strike` (which sets up, runs the
// change with the fault and checks what it left) says the fault no longer struck or a check
// failed. With a stride, each kind starts at another step, so that together they cover every
// step between.
inline void ForEveryFault(const std::function<bool(const FaultKind&, long step)>& strike, long stride = 1) {
  int kind_number = 0;
  for (const FaultKind& kind : kFaultKinds) {
    for (long step = 1 + kind_number++ % stride;; step += stride) {
      SCOPED_TRACE(std::string(kind.name) + " at step " + std::to_string(step));
      if (!strike(kind, step) || ::testing::Test::HasFailure()) break;
    }
  }
}

}  // namespace corvanta::testing
