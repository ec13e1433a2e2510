// fifteen-launcher.exe, what the Start menu's shortcut starts: it makes the player's play folder
// %APPDATA%\fifteen, copies the starting results table there when the folder has none (a
// player's results are never overwritten), puts the current rules text there, and starts the
// game in that folder with FIFTEEN_STOP_BOX=1 (no one sees the output of a program started from
// a menu), passing its arguments on. It ends with the game's exit code, and with 1 when the
// folder cannot be made or the files not put there.
#include <windows.h>
#include <shlobj.h>

#include <string>

namespace {

std::wstring FolderOfProgram() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return path.substr(0, path.find_last_of(L"\\/"));
}

// Copies `from` over `to` through a temporary name, so an interrupted start leaves no half file.
bool Put(const std::wstring& from, const std::wstring& to) {
  const std::wstring temporary = to + L".new." + std::to_wstring(GetCurrentProcessId());
  if (!CopyFileW(from.c_str(), temporary.c_str(), FALSE)) return false;
  if (MoveFileExW(temporary.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  DeleteFileW(temporary.c_str());
  return false;
}

int Fail(const wchar_t* what) {
  MessageBoxW(nullptr, what, L"Fifteen", MB_OK | MB_ICONERROR);
  return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR arguments, int) {
  const std::wstring bin = FolderOfProgram();
  const std::wstring share = bin + L"\\..\\share\\fifteen";
  PWSTR appData = nullptr;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &appData) != S_OK) {
    return Fail(L"fifteen-launcher: the folder for application data is not known");
  }
  const std::wstring play = std::wstring(appData) + L"\\fifteen";
  CoTaskMemFree(appData);
  if (!CreateDirectoryW(play.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return Fail(L"fifteen-launcher: the play folder cannot be made");
  }
  const std::wstring results = play + L"\\rezult.dat";
  if (GetFileAttributesW(results.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND &&
      !Put(share + L"\\rezult.dat", results)) {
    return Fail(L"fifteen-launcher: rezult.dat cannot be put into the play folder");
  }
  if (!Put(share + L"\\pravila.dat", play + L"\\pravila.dat")) {
    return Fail(L"fifteen-launcher: pravila.dat cannot be put into the play folder");
  }
  SetEnvironmentVariableW(L"FIFTEEN_STOP_BOX", L"1");
  std::wstring command = L"\"" + bin + L"\\fifteen.exe\"";
  if (arguments != nullptr && *arguments != L'\0') command += L" " + std::wstring(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, play.c_str(), &startup, &process)) {
    return Fail(L"fifteen-launcher: fifteen.exe cannot be started");
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}
