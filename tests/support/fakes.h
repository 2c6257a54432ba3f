// Fakes for the door's edges: a clock that tests step, a scripted connection and console.
#pragma once

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "door/door.h"
#include "door/system/clock.h"
#include "door/transport/local_console.h"
#include "door/transport/transport.h"

namespace corvanta::testing {

// Time stands still until a test or a sleep moves it; waits jump to the next scripted input.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(ClockTime start = {2026, 12, 22, 12, 0, 0});
  ClockTime Now() override;
  int64_t MonotonicMilliseconds() override { return std::llround(elapsed_ * 1000); }
  void Sleep(double seconds) override;
  bool WaitReadable(const std::vector<int>& fds, double seconds) override;
  Wake WaitWatching(const std::vector<int>& readable, int watched, double seconds) override;

  void Advance(double seconds) { elapsed_ += seconds; }
  double Elapsed() const { return elapsed_; }
  double slept = 0;                 // total seconds asked of Sleep
  std::vector<double> waits_begun;  // when each WaitReadable began (seconds since start)
  // When input is scripted for a later moment, waits end there (seconds since start).
  std::function<double()> next_input_at;
  // The watched connection hangs up at this moment (seconds since start); never by default.
  double hangup_at = 1e18;

 private:
  ClockTime start_;
  double elapsed_ = 0;
};

// Bytes the caller sends, each at a moment on the fake clock; everything sent is recorded.
class FakeTransport final : public Transport {
 public:
  explicit FakeTransport(FakeClock& clock) : clock_(clock) {}
  bool Open() override {
    ++opens;
    open = true;
    return usable;
  }
  void Close() override { open = false; }
  void Send(std::string_view bytes) override {
    sent += bytes;
    ++sends;
    if (!open) sent_while_closed += bytes;
  }
  int ReadByte() override;
  bool NoCarrier() override { return carrier_lost_after_input && input_.empty(); }
  // A descriptor only the fake clock looks at, so waits watch the connection.
  int PollFd() const override { return open ? kFakeConnectionFd : -1; }
  static constexpr int kFakeConnectionFd = 1000;

  // Queue caller bytes arriving `delay` seconds after the previous scripted input.
  void Type(const std::string& bytes, double delay = 0);
  double NextInputAt() const;

  std::string sent;
  std::string sent_while_closed;  // meaningful once the door has opened the connection
  int sends = 0;
  int opens = 0;
  bool open = false;
  bool usable = true;
  bool carrier_lost_after_input = true;  // the caller hangs up once the script is used up

 private:
  FakeClock& clock_;
  std::deque<std::pair<double, char>> input_;
  double last_at_ = 0;
};

class FakeConsole final : public LocalConsole {
 public:
  void Write(std::string_view bytes) override { written += bytes; }
  int ReadKey() override;
  int PollFd() const override { return -1; }
  bool ReadLine(std::string& line) override;
  void RunShell() override { ++shells; }

  std::string written;
  std::deque<int> keys;           // bytes, 0 then scan code for extended keys
  std::deque<std::string> lines;  // ReadLine answers
  int shells = 0;
};

// A door wired to the fakes, with the state a local visit has after start-up.
struct FakeDoor {
  FakeDoor();
  FakeClock clock;
  FakeTransport transport{clock};
  FakeConsole console;
  Door door{clock, transport, &console};
  // Everything sent to the caller so far, with what the door still gathers for its next wait.
  std::string& Sent() {
    door.Flush();
    return transport.sent;
  }
};

// Bytes made visible: ESC as \e, control bytes as \xNN.
std::string Visible(std::string_view bytes);

}  // namespace corvanta::testing
