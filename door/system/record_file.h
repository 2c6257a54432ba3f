// One fixed-size record of a file that other programs share, read and rewritten in place:
// the BBS's users file, whose other records belong to other callers and other nodes, is
// never replaced whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta {

// Up to `size` bytes from `offset` (fewer where the file ends), or nullopt when the file
// does not exist; other failures throw FileError.
std::optional<std::string> ReadRecordAt(std::string_view path, uint64_t offset, size_t size);

// Write the bytes over the file's own at `offset`; the file must exist. Throws FileError.
void WriteRecordAt(std::string_view path, uint64_t offset, std::string_view bytes);

}  // namespace corvanta
