// The game hears once, first, how each visit ends: its own quit, a hang-up, a time-out,
// expired time, the sysop's F8 or an error report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "door/ending/error_report.h"
#include "door/ending/exit_door.h"
#include "door/keys/key_decoder.h"
#include "door/prompts/input.h"
#include "door/sysop/sysop_keys.h"
#include "support/fakes.h"
#include "unit/door_start_fixture.h"

namespace corvanta {
namespace {

// In a scratch directory, for the error report's QUORVEX.ERR.
class VisitEndTest : public testing::DoorStart {
 protected:
  // What the hook heard while `end` ran on `door`; it must end the visit.
  static std::vector<VisitEnd> Heard(Door& door, const std::function<void(Door&)>& end) {
    std::vector<VisitEnd> heard;
    door.on_visit_end = [&](VisitEnd why) { heard.push_back(why); };
    EXPECT_THROW(end(door), DoorExit);
    return heard;
  }
  static std::vector<VisitEnd> Heard(const std::function<void(Door&)>& end) {
    testing::FakeDoor f;
    return Heard(f.door, end);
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

TEST_F(VisitEndTest, AnErrorWritingBackAfterTheQuitKeepsTheFirstReason) {
  WriteConfig("door.sys");
  Put("door.sys", DoorSys());
  ASSERT_EQ(StartDoor(), -1);
  state().DropPathAsWritten = "gone/door.sys";
  EXPECT_EQ(Heard(door(), [](Door& d) { ExitDoor(d, "N"); }), std::vector<VisitEnd>{VisitEnd::ByGame});
  EXPECT_NE(Get("QUORVEX.ERR"), "<missing>");
}

}  // namespace
}  // namespace corvanta
