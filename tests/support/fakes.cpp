/*
 * Runs the door on simulated time, with no real waiting. FakeClock counts elapsed seconds, and
 * FakeTransport hands out each scripted byte once that count reaches its moment. FakeDoor connects
 * the two, so a wait jumps straight to the next byte or to its own end.
 */
#include "support/fakes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace corvanta::testing {

FakeClock::FakeClock(ClockTime start) : start_(start) {}

ClockTime FakeClock::Now() {
  std::tm tm{};
  tm.tm_year = start_.year - 1900;
  tm.tm_mon = start_.month - 1;
  tm.tm_mday = start_.day;
  tm.tm_hour = start_.hour;
  tm.tm_min = start_.minute;
  // Only whole seconds count; 59 plus 2.5 elapsed gives 61, which timegm carries into the next
  // minute.
  tm.tm_sec = start_.second + static_cast<int>(std::floor(elapsed_));
  timegm(&tm);  // normalises the fields
  return ClockTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void FakeClock::Sleep(double seconds) {
  slept += seconds;
  elapsed_ += seconds;
}

bool FakeClock::WaitReadable(const std::vector<int>&, double seconds) {
  waits_begun.push_back(elapsed_);
  double due = elapsed_ + seconds;
  if (next_input_at) {
    double next = next_input_at();
    if (next <= elapsed_) return true;
    // Input due exactly when the wait ends counts as a timeout; the next wait then finds it at
    // once.
    if (next < due) {
      elapsed_ = next;
      return true;
    }
  }
  elapsed_ = due;
  return false;
}

Wake FakeClock::WaitWatching(const std::vector<int>& readable, int watched, double seconds) {
  // A hangup within the wait is reported ahead of input. The max keeps the clock from running
  // backwards when the hangup moment has already passed.
  if (watched >= 0 && hangup_at < elapsed_ + seconds) {
    elapsed_ = std::max(elapsed_, hangup_at);
    return Wake::kHangup;
  }
  if (!readable.empty()) return WaitReadable(readable, seconds) ? Wake::kInput : Wake::kTimeUp;
  Sleep(seconds);
  return Wake::kTimeUp;
}

int FakeTransport::ReadByte() {
  if (input_.empty() || input_.front().first > clock_.Elapsed()) return -1;
  char c = input_.front().second;
  input_.pop_front();
  // The cast keeps byte 0xFF at 255, distinct from the -1 for no input.
  return static_cast<unsigned char>(c);
}

void FakeTransport::Type(const std::string& bytes, double delay) {
  // The delay runs from the later of the last scripted moment and now: last 3, now 5, delay 2
  // gives 7. All bytes of one call share that moment.
  last_at_ = std::max(last_at_, clock_.Elapsed()) + delay;
  for (char c : bytes) input_.emplace_back(last_at_, c);
}

double FakeTransport::NextInputAt() const { return input_.empty() ? 1e18 : input_.front().first; }

int FakeConsole::ReadKey() {
  if (keys.empty()) return -1;
  int k = keys.front();
  keys.pop_front();
  return k;
}

bool FakeConsole::ReadLine(std::string& line) {
  if (lines.empty()) return false;
  line = lines.front();
  lines.pop_front();
  return true;
}

FakeDoor::FakeDoor() {
  // Captures this object's address, so a FakeDoor must stay where it was built.
  clock.next_input_at = [this] { return transport.NextInputAt(); };
  DoorState& s = door.state;
  s.GameTitle = "Corvanta!";
  s.VersionText = " v1.1";
  s.ShortName = "CORVANT";
  // A drop file that is never written back, so an ending visit does not wait on an error.
  s.DropType = 5;
  s.DropPath = "CHAIN.TXT";
  s.DropPathAsWritten = "CHAIN.TXT";
  s.UserName = "VELVET ROSE";
  s.FirstName = "VELVET";
  s.BbsName = "Test BBS";
  s.Speed = "38400";
  s.ComPort = 1;
  s.MinutesAllowed = 60;
  s.MinutesLeft = 60;
  s.LocalOnly = false;
  s.LocalDisplay = true;
  s.DoorStartMinute = MinuteOfDay(clock.Now());
  s.LogonMinute = s.DoorStartMinute;
}

std::string Visible(std::string_view bytes) {
  std::string out;
  // Unsigned, so that bytes from 128 up print as two hex digits rather than as a negative number.
  for (unsigned char c : bytes) {
    if (c == 27) {
      out += "\\e";
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace corvanta::testing
