// libFuzzer harness for the drop-file readers and writers. Not part of the CMake build;
// scripts/fuzz-dropfiles.sh builds and runs it. By hand, from the project root:
//
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. -Itests \
//     tests/fuzz/dropfile_fuzz.cpp door/*.cpp door/*/*.cpp -o build-fuzz/dropfile_fuzz
//   build-fuzz/dropfile_fuzz -max_total_time=60 tests/fixtures/dropfiles
//
// It stops on a crash, a sanitizer report, or a write-back that keeps changing when it is
// read and written again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/drop_codec_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string failed = corvanta::testing::ExerciseDropCodecs(bytes);
  if (!failed.empty()) {
    std::fprintf(stderr, "write-back of %s keeps changing when read back\n", failed.c_str());
    std::abort();
  }
  return 0;
}
