// A bounded whole-file read that never blocks on a FIFO or a device.
#include "platform/files/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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
  // One byte more than fstat gave, to notice a file that grew meanwhile.
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  std::vector<std::uint8_t> bytes(size + 1);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > size) return result;
  bytes.resize(got);
  result.status = SmallFile::Status::Ok;
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace platform::system
