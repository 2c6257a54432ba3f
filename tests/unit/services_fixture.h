// A visit for the shared commands: a scripted door and random draws, in a fresh directory.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/records/random.h"
#include "core/records/visit.h"
#include "door/system/file_layer.h"
#include "services/do_command.h"
#include "support/fakes.h"
#include "unit/in_temp_dir.h"

namespace corvanta::testing {

// Draws come from a script (then 0); seeds are recorded.
class ScriptedRandom final : public Random {
 public:
  void Seed(uint32_t seed) override { seeds.push_back(seed); }
  double Next() override {
    if (draws.empty()) return 0;
    double next = draws.front();
    draws.pop_front();
    return next;
  }
  std::deque<double> draws;
  std::vector<uint32_t> seeds;
};

class ServicesTest : public InTempDir {
 protected:
  // Run one command word with the block given; the block comes back changed.
  CommandArgs Run(CommandArgs args) {
    DoCommand(visit, args);
    return args;
  }
  // Occurrences of `piece` in what the caller was sent.
  int SentCount(const std::string& piece) const {
    int count = 0;
    for (size_t at = fake.transport.sent.find(piece); at != std::string::npos;
         at = fake.transport.sent.find(piece, at + 1)) {
      ++count;
    }
    return count;
  }
  bool Sent(const std::string& piece) const { return SentCount(piece) > 0; }

  FakeDoor fake;  // the clock stands at 12-22-2026 12:00:00
  ScriptedRandom rng;
  Visit visit{fake.door, rng};
};

}  // namespace corvanta::testing
