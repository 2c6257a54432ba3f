// A visit for the action tests: a scripted door and random draws, a fresh directory with
// small stand-in screen files, and helpers to fill the girl slots.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>

#include "core/records/menu_types.h"
#include "core/records/player_record.h"
#include "core/records/visit.h"
#include "in_temp_dir.h"
#include "support/fakes.h"

namespace corvanta::testing {

// RND as the test scripts it; a draw the script did not expect fails the test.
class ScriptedRandom final : public Random {
 public:
  double Next() override {
    if (draws.empty()) {
      ADD_FAILURE() << "an unscripted random draw";
      return 0.99;
    }
    const double next = draws.front();
    draws.pop_front();
    return next;
  }
  std::deque<double> draws;
};

// The largest RND there is: just below 1.
constexpr double kHighestDraw = 1.0 - 1.0 / 16777216.0;

class ActionTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    // Each stand-in screen shows its own name, so the tests can tell which one was shown.
    for (int n = 1; n <= 40; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "corv%04d.dat", n);
      Put(name, std::string("[") + name + "]\r\n");
    }
    // A local visit leaves without a drop file to write back.
    fake.door.state.CommandLine = "LOCAL";
    visit.record_number = 1;
    visit.own.Alias = "VELVET";
    fake.transport.carrier_lost_after_input = true;
  }
  void TearDown() override {
    EXPECT_TRUE(rng.draws.empty()) << rng.draws.size() << " scripted draws were not taken";
    InTempDir::TearDown();
  }

  // Put a girl into a slot (1 to 10) and count the slot as taken.
  GirlSlot& AddGirl(int slot, const std::string& name, float rating = 5, float worth = 36, Money earned = {},
                    const std::string& diseased = "N") {
    GirlSlot& girl = visit.own.Girls[slot - 1];
    girl = GirlSlot{name, rating, diseased, worth, earned};
    visit.own.OpenSlots -= 1;
    return girl;
  }

  // Run an action on the caller's record as the test set it up, stored first: every change
  // an action makes goes to the record on disk.
  MenuReturn Run(MenuHandler action) {
    SavePlayerRecord(visit.record_number, visit.own);
    return action(visit);
  }
  PlayerRecord OwnOnDisk() const { return LoadPlayerRecord(visit.record_number); }

  void Type(const std::string& keys) { fake.transport.Type(keys); }
  // Text of a screen row from a column on, `width` characters.
  std::string At(int row, int column, size_t width) const {
    return fake.door.screen.RowText(row).substr(column - 1, width);
  }
  bool Sent(const std::string& text) const { return fake.transport.sent.find(text) != std::string::npos; }

  FakeDoor fake;
  ScriptedRandom rng;
  Visit visit{fake.door, rng};
};

}  // namespace corvanta::testing
