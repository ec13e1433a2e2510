// The directories the program looks in, and the parts of a path.
#include "platform/system/paths.h"

#include <unistd.h>

#include <array>

#include "platform/seams/seams.h"

namespace platform::system {

namespace {

// Derives the driver directory from the running executable's own path, then lets the seam replace
// it. The path helpers split at the last slash by text alone and do not consult the file system.
std::string InstalledDriverDirectory() {
  std::array<char, 4096> buffer{};
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "../share/fifteen/bgi";
  std::string exe(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = exe.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  return dir + "/../share/fifteen/bgi";
}

}  // namespace

std::string BuiltInDriverDirectory() { return seams::DriverDirectory(InstalledDriverDirectory()); }

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // Without this case "/a" would give an empty folder.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace platform::system
