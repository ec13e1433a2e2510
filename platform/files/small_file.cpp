// A bounded whole-file read that never blocks on a FIFO or a device.
#include "platform/files/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/files/regular_file.h"

namespace platform::system {

SmallFile ReadSmallFile(const std::string& path, std::size_t cap) {
  SmallFile result;
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return result;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return result;
  }
  result.status = SmallFile::Status::Damaged;
  if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > cap) {
    ::close(fd);
    return result;
  }
  // No more than fstat gave: a file that grew meanwhile is refused.
  std::optional<std::vector<std::uint8_t>> bytes = ReadAtMost(fd, static_cast<std::size_t>(info.st_size));
  ::close(fd);
  if (!bytes) return result;
  result.status = SmallFile::Status::Ok;
  result.bytes = std::move(*bytes);
  return result;
}

}  // namespace platform::system
