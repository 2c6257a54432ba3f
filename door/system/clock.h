// Every read of the clock and every sleep goes through Clock, so tests can drive time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvanta {

struct ClockTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const ClockTime&) const = default;
};

// What ended a wait.
enum class Wake { kTimeUp, kInput, kHangup };

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall-clock time.
  virtual ClockTime Now() = 0;
  // Milliseconds on a clock that never jumps (since boot): for deadlines that a sysop's or
  // NTP's change of the time must neither end early nor stretch.
  virtual int64_t MonotonicMilliseconds() = 0;
  // Sleep without spinning.
  virtual void Sleep(double seconds) = 0;
  // Sleep until one of the descriptors is readable or the time is up; true when readable.
  virtual bool WaitReadable(const std::vector<int>& fds, double seconds) = 0;
  // Sleep until one of `readable` has input, `watched` hangs up (input waiting on it is left
  // for later and does not end the wait), a hang-up signal comes, or the time is up.
  virtual Wake WaitWatching(const std::vector<int>& readable, int watched, double seconds) = 0;
};

// The system clock in local time; waits sleep in poll.
class SystemClock final : public Clock {
 public:
  ClockTime Now() override;
  int64_t MonotonicMilliseconds() override;
  void Sleep(double seconds) override;
  bool WaitReadable(const std::vector<int>& fds, double seconds) override;
  Wake WaitWatching(const std::vector<int>& readable, int watched, double seconds) override;
};

int32_t SecondsSinceMidnight(const ClockTime& t);
int16_t MinuteOfDay(const ClockTime& t);
// Seconds from `from` to `to`, both seconds since midnight, wrapping past midnight.
int32_t SecondsBetween(int32_t from, int32_t to);
// Seconds from 1970 to `t`, its fields read as universal time: a count that two processes
// agree on, for records kept between visits.
int64_t SecondsSinceEpoch(const ClockTime& t);
std::string DateText(const ClockTime& t);        // MM-DD-YYYY
std::string TimeText(const ClockTime& t);        // HH:MM:SS
std::string HourMinuteText(const ClockTime& t);  // HH:MM

}  // namespace corvanta
