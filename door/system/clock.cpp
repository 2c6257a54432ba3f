#include "door/system/clock.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "door/system/hangup_signals.h"

namespace corvanta {

ClockTime SystemClock::Now() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return ClockTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t SystemClock::MonotonicMilliseconds() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void SystemClock::Sleep(double seconds) { WaitWatching({}, -1, seconds); }

bool SystemClock::WaitReadable(const std::vector<int>& fds, double seconds) {
  return WaitWatching(fds, -1, seconds) != Wake::kTimeUp;
}

Wake SystemClock::WaitWatching(const std::vector<int>& readable, int watched, double seconds) {
  std::vector<pollfd> polled;
  for (int fd : readable) {
    if (fd >= 0) polled.push_back({fd, POLLIN, 0});
  }
  // Asked for no input, a descriptor still reports its hang-up (a closed pipe or terminal,
  // and with POLLRDHUP a socket the far end shut).
  const size_t watched_at = polled.size();
  if (watched >= 0) polled.push_back({watched, POLLRDHUP, 0});
  // The hang-up signals stay blocked from the check to the wait and are let in only inside
  // ppoll, so one arriving between the two still ends the wait at once.
  sigset_t hangups, outside;
  sigemptyset(&hangups);
  for (int signal : {SIGHUP, SIGTERM, SIGPIPE}) sigaddset(&hangups, signal);
  pthread_sigmask(SIG_BLOCK, &hangups, &outside);
  Wake wake = Wake::kTimeUp;
  // After a hang-up nothing is worth waiting for: the visit ends at the next input pass, and
  // the BBS's follow-up SIGKILL must not find it still asleep before the drop file is written.
  if (HangupSignalled()) {
    wake = Wake::kHangup;
  } else {
    struct timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
      struct timespec now {};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const double gone =
          static_cast<double>(now.tv_sec - start.tv_sec) + (now.tv_nsec - start.tv_nsec) / 1e9;
      const double left = seconds - gone;
      if (left <= 0) break;
      struct timespec timeout {};
      timeout.tv_sec = static_cast<time_t>(left);
      timeout.tv_nsec = static_cast<long>((left - static_cast<double>(timeout.tv_sec)) * 1e9);
      const int n = ppoll(polled.data(), polled.size(), &timeout, &outside);
      // A hang-up signal is acted on at once; another signal only ends this wait early.
      if (n < 0 && errno == EINTR) {
        wake = HangupSignalled() ? Wake::kHangup : Wake::kInput;
        break;
      }
      if (n < 0) break;
      if (n > 0) {
        const bool hung_up = watched_at < polled.size() && polled[watched_at].revents != 0;
        wake = hung_up ? Wake::kHangup : Wake::kInput;
        break;
      }
    }
  }
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
  return wake;
}

int32_t SecondsSinceMidnight(const ClockTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

int16_t MinuteOfDay(const ClockTime& t) { return static_cast<int16_t>(t.hour * 60 + t.minute); }

int32_t SecondsBetween(int32_t from, int32_t to) {
  int32_t d = to - from;
  return d < 0 ? d + 24 * 3600 : d;
}

int64_t SecondsSinceEpoch(const ClockTime& t) {
  // Days from the civil date (Howard Hinnant's algorithm), so no time zone is consulted.
  const int year = t.month <= 2 ? t.year - 1 : t.year;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  const int day_of_year = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  const int64_t days = static_cast<int64_t>(era) * 146097 + day_of_era - 719468;
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string DateText(const ClockTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string TimeText(const ClockTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

std::string HourMinuteText(const ClockTime& t) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

}  // namespace corvanta
