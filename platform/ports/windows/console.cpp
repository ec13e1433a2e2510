// The Windows program's console and its ends. It is a GUI program, so it starts with no
// console; one that started it from a console gets --help, --version and the stop reports
// there, as the desktop's terminal does, while output redirected to a file or pipe stays where
// it was sent. Standard output is binary, so a report's CR LF stays one CR LF. A closed console,
// a log-off or a shutdown end the game as the desktop's SIGHUP does: as a quit request, which
// saves a name being typed.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/ports/desktop/signals.h"

namespace platform::backends::sdl {
namespace {

// Whether `stream` already goes somewhere: a file or pipe it was redirected to.
bool Redirected(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void UseParentConsole() {
  const bool outRedirected = Redirected(STD_OUTPUT_HANDLE);
  const bool errRedirected = Redirected(STD_ERROR_HANDLE);
  if ((!outRedirected || !errRedirected) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!outRedirected) std::freopen("CONOUT$", "w", stdout);
    if (!errRedirected) std::freopen("CONOUT$", "w", stderr);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// Before main: the options write their texts first of all.
const bool kConsoleReady = (UseParentConsole(), true);

// Windows ends the process when the handler returns, so it waits for the game to end itself.
BOOL WINAPI EndOnConsoleClose(DWORD event) {
  if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) return FALSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Sleep(5000);
  return TRUE;
}

// A log-off or shutdown asks the window first; the game ends as at a closed window.
void SDLCALL EndOnSessionEnd(void* /*data*/, void* /*window*/, unsigned int message, Uint64 /*wParam*/,
                             Sint64 /*lParam*/) {
  if (message != WM_QUERYENDSESSION && message != WM_ENDSESSION) return;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace

void QuitOnHangUp() {
  static_cast<void>(kConsoleReady);
  SetConsoleCtrlHandler(&EndOnConsoleClose, TRUE);
  SDL_SetWindowsMessageHook(&EndOnSessionEnd, nullptr);
}

}  // namespace platform::backends::sdl
