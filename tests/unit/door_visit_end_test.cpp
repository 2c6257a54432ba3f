// The game hears once, first, how each visit ends: its own quit, a hang-up, a time-out,
// expired time, the sysop's F8 or an error report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/error_report.h"
#include "door/exit_door.h"
#include "door/input.h"
#include "door/key_decoder.h"
#include "door/sysop_console.h"
#include "support/fakes.h"
#include "unit/door_start_fixture.h"

namespace corvanta {
namespace {

// In a scratch directory, for the error report's QUORVEX.ERR.
class VisitEndTest : public testing::DoorStart {
 protected:
  // What the hook heard while `end` ran on a fresh door; it must end the visit.
  static std::vector<VisitEnd> Heard(const std::function<void(Door&)>& end) {
    testing::FakeDoor f;
    std::vector<VisitEnd> heard;
    bool saved = false;
    f.door.before_exit = [&] { saved = true; };
    f.door.on_visit_end = [&](VisitEnd why) {
      EXPECT_FALSE(saved) << "the game must hear of the end before it saves";
      heard.push_back(why);
    };
    EXPECT_THROW(end(f.door), DoorExit);
    return heard;
  }
};

TEST_F(VisitEndTest, EachWayOfEndingIsToldOnceWithItsReason) {
  const struct {
    const char* name;
    std::function<void(Door&)> end;
    VisitEnd why;
  } ways[] = {
      {"the game's quit", [](Door& d) { ExitDoor(d, "Y"); }, VisitEnd::ByGame},
      {"carrier lost", [](Door& d) { CarrierLost(d); }, VisitEnd::HungUp},
      {"sysop F8", [](Door& d) { HandleSysopKey(d, kExtendedKey + kScanF8); }, VisitEnd::SysopDumped},
      {"error report", [](Door& d) { ReportError(d, 53, 30); }, VisitEnd::Error},
      {"keyboard idle",
       [](Door& d) {
         d.state.LastActivity = d.NowSeconds() - 500;
         CheckTime(d);
       },
       VisitEnd::TimedOut},
      {"time used up",
       [](Door& d) {
         d.state.MinutesAllowed = 1;
         CheckTime(d);
       },
       VisitEnd::TimeExpired},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    EXPECT_EQ(Heard(way.end), std::vector<VisitEnd>{way.why});
  }
}

TEST_F(VisitEndTest, AHangUpDuringTheGoodbyeKeepsTheFirstReason) {
  // The sysop's F8; the caller is found gone while the game saves.
  const std::vector<VisitEnd> heard = Heard([](Door& d) {
    d.before_exit = [&d] { CarrierLost(d); };
    HandleSysopKey(d, kExtendedKey + kScanF8);
  });
  EXPECT_EQ(heard, std::vector<VisitEnd>{VisitEnd::SysopDumped});
}

}  // namespace
}  // namespace corvanta
