// Reading the driver and font files: whole, bounded, and only from regular files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::system {

// A whole file as read, or why it could not be.
struct SmallFile {
  enum class Status {
    Ok,
    Missing,  // cannot be opened, or not a regular file (a directory, a FIFO)
    Damaged,  // larger than the cap, or the read failed
  };
  Status status = Status::Missing;
  std::vector<std::uint8_t> bytes;
};

// Reads the file at `path` if it is a regular file of at most `cap` bytes.
SmallFile ReadSmallFile(const std::string& path, std::size_t cap);

}  // namespace platform::system
