// Work that no caller waits for (clearing thousands of files), done by a detached process
// of lower priority that outlives the visit which started it. One at a time for each lock
// name: while one runs, another start does nothing.
#pragma once

#include <functional>
#include <string_view>

namespace corvanta {

// Start `work` in the background unless another process holds `lock_name` (a side file
// "<lock_name>.lck"); the process holds it until the work ends. A failure of the work is
// its own: the caller's visit goes on, and the next start tries again.
void StartInBackground(std::string_view lock_name, const std::function<void()>& work);

// For tests that walk every file step or look at the files at once: the work is done in
// this process before StartInBackground returns, its failures still kept from the caller.
void RunBackgroundWorkInline(bool inline_work);

}  // namespace corvanta
