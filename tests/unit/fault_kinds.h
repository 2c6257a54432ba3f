// Every kind of file fault the walks strike with, each at every step: a kill before and after
// the step, a full disk and a failing disk, once and from then on.
#pragma once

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

}  // namespace corvanta::testing
