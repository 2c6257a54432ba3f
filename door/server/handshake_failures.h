// rlogin-failures.dat: what the door server remembers of the addresses it refused, so that
// a stranger guessing secrets is slowed down and a flood of refusals writes one log line a
// minute per address, not one per connection. One address a line:
//
//   <address> <failures> <last failure> <last logged> <refusals not logged since>
//
// (times in seconds since 1970 by the local clock). The book is small and capped; lines it cannot read are
// dropped, so a damaged file costs at most a forgotten stranger.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta {

inline constexpr std::string_view kFailuresFileName = "rlogin-failures.dat";

// Wrong credentials an address may send before it has to wait between tries.
inline constexpr int kFreeFailures = 5;
// The longest wait between tries, and how long a quiet address stays in the book.
inline constexpr int64_t kLongestBackOffSeconds = 60;
inline constexpr int64_t kForgetSeconds = 600;
// Refusals of one address are logged at most this often.
inline constexpr int64_t kLogEverySeconds = 60;
// Addresses kept; the stalest goes first, so a botnet cannot grow the file.
inline constexpr size_t kMostAddresses = 256;

struct AddressRecord {
  std::string address;
  int failures = 0;
  int64_t last_failure = 0;
  int64_t logged_at = 0;
  int unlogged = 0;
  bool operator==(const AddressRecord&) const = default;
};

// Whether a refusal gets its log line, and how many went unlogged before it.
struct LogTurn {
  bool log = false;
  int also_refused = 0;
  int64_t since = 0;  // the last logged refusal, when `also_refused` is not 0
};

class FailureBook {
 public:
  static FailureBook Parse(std::string_view text);
  std::string Text() const;

  // Seconds `address` must still wait before its credentials are checked again; 0 when none.
  int64_t BackOffLeft(std::string_view address, int64_t now) const;
  // Wrong credentials from `address`.
  void RecordFailure(std::string_view address, int64_t now);
  // A refusal of `address`: log it now, or count it for the next line.
  LogTurn NoteRefusal(std::string_view address, int64_t now);
  // Whether `address` has wrong credentials on record, however old: what Forgive clears.
  bool HasFailed(std::string_view address) const;
  // A caller admitted from `address`: its failures are forgiven. True when it had any.
  bool Forgive(std::string_view address);

  const std::vector<AddressRecord>& records() const { return records_; }

 private:
  AddressRecord& Find(std::string_view address, int64_t now);
  std::vector<AddressRecord> records_;
};

// The book in the game directory, read and rewritten under its lock for one change;
// `change` returns whether it changed anything, and the file is rewritten only then.
void UpdateFailureBook(const std::function<bool(FailureBook&)>& change);

}  // namespace corvanta
