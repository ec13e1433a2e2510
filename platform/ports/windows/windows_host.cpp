// The host on Windows: the player's names come from the account, its display name, then its
// logon name; whether a screen reader runs from the system. Its window's close is a quit
// request, as on the desktop (desktop/window_host.cpp).
#include <windows.h>
#define SECURITY_WIN32
#include <secext.h>

#include <string>
#include <vector>

#include "platform/port/host.h"

namespace platform::hosts {
namespace {

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();
  return text;
}

}  // namespace

std::vector<std::string> PlayerNames() {
  std::vector<std::string> names;
  wchar_t display[256] = {};
  ULONG displaySize = 256;
  names.push_back(GetUserNameExW(NameDisplay, display, &displaySize) ? Utf8(display) : std::string());
  wchar_t logon[257] = {};
  DWORD logonSize = 257;
  names.push_back(GetUserNameW(logon, &logonSize) ? Utf8(logon) : std::string());
  return names;
}

bool ScreenReaderRunning() {
  BOOL running = FALSE;
  return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
}

void NameEntered(const std::string& /*name*/) {}

}  // namespace platform::hosts
