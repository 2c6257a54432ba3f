// Writing a whole buffer to a descriptor, for a file or a connection that is plainly written.
#pragma once

#include <string_view>

namespace corvanta {

// Every byte of `bytes` to `fd`, retrying after partial writes and interruptions; false
// when a write fails (errno says why).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace corvanta
