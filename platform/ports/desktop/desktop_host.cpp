// The host on the desktop: the player's names come from the account. Its window's close is
// a quit request, so the host keeps and tells nothing (window_host.cpp).
#include <pwd.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/port/host.h"

namespace platform::hosts {

std::vector<std::string> PlayerNames() {
  std::vector<std::string> names;
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    // The real name is the first of the comment field's comma-separated parts.
    const std::string comment = found->pw_gecos != nullptr ? found->pw_gecos : "";
    names.push_back(comment.substr(0, comment.find(',')));
    names.emplace_back(found->pw_name != nullptr ? found->pw_name : "");
  }
  return names;
}

bool ScreenReaderRunning() { return false; }

void NameEntered(const std::string& /*name*/) {}

}  // namespace platform::hosts
