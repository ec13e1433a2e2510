// The directories the program looks in.
#include "platform/system/paths.h"

#include <unistd.h>

#include <array>

#include "platform/system/services_internal.h"

namespace platform {

namespace {

std::string InstalledDriverDirectory() {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "../share/fifteen/bgi";
  std::string exe(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = exe.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  return dir + "/../share/fifteen/bgi";
}

}  // namespace

std::string BuiltInDriverDirectory() { return internal::DriverDirectory(InstalledDriverDirectory()); }

}  // namespace platform
