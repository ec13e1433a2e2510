// The directories the program looks in.
#include "platform/files/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/seams/seams.h"

namespace platform::system {

// Asks Linux for the path of the running binary and cuts it at the last slash, so
// /opt/fifteen/bin/fifteen gives /opt/fifteen/bin. A failed or empty readlink gives "", which the
// callers here handle themselves.
std::string ExecutableDirectory() {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  // readlink writes no terminating zero, so the string takes its end from the returned length.
  const std::string exe(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "." : exe.substr(0, slash);
}

namespace {

std::string InstalledDriverDirectory() {
  const std::string dir = ExecutableDirectory();
  // With no known program folder the path is relative to the current directory instead.
  return dir.empty() ? "../share/fifteen/bgi" : dir + "/../share/fifteen/bgi";
}

// `path` as one word of a shell command: quoted unless every character is plainly safe.
std::string ShellWord(const std::string& path) {
  const bool plain = std::all_of(path.begin(), path.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::strchr("/._+-", c) != nullptr;
  });
  if (plain) return path;
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so each one closes the word, adds an escaped quote
  // and reopens it: it's becomes 'it'\''s'.
  for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string ManualPageCommand() {
  constexpr const char* kSystemCommand = "man 6 fifteen";
  const std::string dir = ExecutableDirectory();
  const std::size_t slash = dir.rfind('/');
  // An empty directory or "." has no parent to cut out, so only the lookup by name is left.
  if (slash == std::string::npos) return kSystemCommand;
  // The prefix is the parent of the program's folder: /home/me/.local/bin gives /home/me/.local.
  const std::string prefix = dir.substr(0, slash);
  if (prefix == "/usr" || prefix == "/usr/local") return kSystemCommand;
  const std::string page = prefix + "/share/man/man6/fifteen.6.gz";
  struct stat info {};
  if (::stat(page.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return "man -l " + ShellWord(page);
  // The Windows folder has no manual pages, but the readme at its top.
  const std::string readme = prefix + "/README.txt";
  // This result is a bare path, without a command before it and without shell quoting.
  if (::stat(readme.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return readme;
  return kSystemCommand;
}

std::string BuiltInDriverDirectory() { return seams::DriverDirectory(InstalledDriverDirectory()); }

}  // namespace platform::system
