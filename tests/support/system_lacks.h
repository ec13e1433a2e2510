// What the system the tests run on lacks of what a few tests need (FIFOs, Unix permissions,
// child processes, file numbers by name), and the skip that says so, so that the other cases
// of their files still run there.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

namespace test_support {

enum class Need { Fifos, UnixPermissions, ChildProcesses, FileNumbersByName };

// Why this system cannot run a test that needs `need`; empty where it can.
constexpr std::string_view SystemLacks(Need need) {
#ifdef _WIN32
  switch (need) {
    case Need::Fifos: return "Windows has no FIFOs";
    case Need::UnixPermissions: return "Windows has no Unix permissions";
    case Need::ChildProcesses: return "Windows has no fork to run a piece of a test in a child process";
    case Need::FileNumbersByName: return "Windows' C library gives no file number (st_ino) by name";
  }
#endif
  static_cast<void>(need);
  return {};
}

}  // namespace test_support

// Skips the test here, saying why, when the system lacks `need` (a test_support::Need).
#define FIFTEEN_SKIP_WITHOUT(need)                                                     \
  if (constexpr std::string_view fifteen_lack =                                        \
          ::test_support::SystemLacks(::test_support::Need::need);                     \
      !fifteen_lack.empty())                                                           \
  GTEST_SKIP() << fifteen_lack
