#include "door/rendering/sysop_console.h"

#include <algorithm>
#include <cstdint>

#include "door/rendering/status_display.h"

namespace corvanta {
namespace {

constexpr int kMinutesPerDay = 24 * 60;

}  // namespace

// Minutes used, online and left, counted in minutes of the clock across midnight.
void AccountTime(Door& door) {
  DoorState& s = door.state;
  int32_t now = MinuteOfDay(door.clock.Now());
  // The visit passed midnight.
  if (now < s.DoorStartMinute) now += kMinutesPerDay;
  int32_t used = now - s.DoorStartMinute;
  if (s.ChatActive) {
    // The running chat is the sysop's time; its end takes it off for good.
    int32_t chat = now % kMinutesPerDay - s.ChatStartMinute;
    if (chat < 0) chat += kMinutesPerDay;
    used -= chat;
  }
  int32_t online = now - s.LogonMinute;
  if (online < 0) online += kMinutesPerDay;
  const int32_t left = int32_t{s.MinutesAllowed} - s.SysopAdjustment - used - s.MinutesWithheld;
  s.MinutesUsed = static_cast<int16_t>(used);
  s.MinutesOnline = static_cast<int16_t>(online);
  s.MinutesLeft = static_cast<int16_t>(left < 1 ? 0 : std::min<int32_t>(left, INT16_MAX));
}

// The accounting, then the status rows on the local console (when they are shown there).
void UpdateTimeAndStatus(Door& door) {
  AccountTime(door);
  DrawStatusDisplay(door);
}

}  // namespace corvanta
