// The POSIX file calls of the platform made of Win32 ones: UTF-16 names, binary descriptors
// over handles that stay open to renames and deletes, renames that replace and write through.
// Windows' own headers come before the stand-ins' names.
#include <windows.h>

#include <random>

#include "platform/ports/windows/posix_calls.h"

namespace {

// The first call only measures, the second converts. The length -1 makes both count the ending
// zero, so "abc" measures 4 and pop_back leaves 3. Text that is not valid UTF-8 measures 0 and
// gives an empty name.
std::wstring Wide(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), length);
  wide.pop_back();
  return wide;
}

// UTF-8, with the platform's '/' between the parts unless `keepBackslashes`.
std::string Narrow(const wchar_t* wide, bool keepBackslashes = false) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
  text.pop_back();
  if (!keepBackslashes) std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The errno of the last failed Win32 call.
int ErrnoOfLastError() {
  // This must come straight after the failed call, since another Win32 call may replace the last
  // error.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return ENOENT;
    // A missing folder on the way stays apart from a missing file: ENOTDIR here, ENOENT above.
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
  }
}

int Failed() {
  errno = ErrnoOfLastError();
  return -1;
}

// A stat by path leaves the file number 0; only fifteen_fstat, which has a handle to ask, fills it
// in afterwards.
void Fill(const struct _stat64& from, struct fifteen_stat* to) {
  to->st_mode = static_cast<mode_t>(from.st_mode);
  to->st_size = from.st_size;
  to->st_nlink = static_cast<unsigned>(from.st_nlink);
  to->st_ino = 0;
}

}  // namespace

int fifteen_stat(const char* path, struct fifteen_stat* info) {
  struct _stat64 found {};
  if (_wstat64(Wide(path).c_str(), &found) != 0) return -1;
  Fill(found, info);
  return 0;
}

int fifteen_fstat(int fd, struct fifteen_stat* info) {
  struct _stat64 found {};
  if (_fstat64(fd, &found) != 0) return -1;
  Fill(found, info);
  // A file whose name a save removed meanwhile has no link left.
  FILE_STANDARD_INFO standard{};
  // The handle still belongs to the descriptor and must not be closed here. For a pipe or console
  // both queries below are skipped, and the values from Fill stay.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (GetFileType(handle) == FILE_TYPE_DISK &&
      GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard)) {
    info->st_nlink = standard.DeletePending ? 0 : static_cast<unsigned>(standard.NumberOfLinks);
  }
  BY_HANDLE_FILE_INFORMATION identity{};
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &identity)) {
    // The high half is widened before the shift, or its bits would be lost: high 1 and low 2 give
    // 0x100000002.
    info->st_ino = (static_cast<unsigned long long>(identity.nFileIndexHigh) << 32) | identity.nFileIndexLow;
  }
  return 0;
}

int fifteen_open(const char* path, int flags, int mode) {
  // CreateFileW opens a folder only with a flag that is not passed below, so a request for one is
  // refused at once.
  if ((flags & O_DIRECTORY) != 0) {
    errno = EISDIR;
    return -1;
  }
  DWORD rights = 0;
  // _O_RDONLY is 0 and has no bit to test, so reading is the default case.
  switch (flags & (_O_RDONLY | _O_WRONLY | _O_RDWR)) {
    case _O_WRONLY: rights = GENERIC_WRITE; break;
    case _O_RDWR: rights = GENERIC_READ | GENERIC_WRITE; break;
    default: rights = GENERIC_READ; break;
  }
  DWORD disposition = OPEN_EXISTING;
  if ((flags & _O_CREAT) != 0) {
    // _O_EXCL goes before _O_TRUNC: CREATE_NEW fails when the name exists, which fifteen_mkstemp
    // relies on. Otherwise CREATE_ALWAYS empties an existing file and OPEN_ALWAYS keeps its
    // contents.
    disposition = (flags & _O_EXCL) != 0 ? CREATE_NEW : (flags & _O_TRUNC) != 0 ? CREATE_ALWAYS : OPEN_ALWAYS;
  } else if ((flags & _O_TRUNC) != 0) {
    disposition = TRUNCATE_EXISTING;
  }
  // A new file without the owner's write bit is made read-only, as the permissions ask.
  const DWORD attributes = (flags & _O_CREAT) != 0 && (mode & 0200) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, (flags & _O_NOINHERIT) == 0};
  // Without FILE_SHARE_DELETE, renaming or deleting this file while it is open would fail with a
  // sharing violation, which callers see as EACCES.
  const HANDLE handle = CreateFileW(Wide(path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    &inherit, disposition, attributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed();
  // On success the descriptor owns the handle, and closing the descriptor closes both. _O_BINARY
  // keeps the C library from translating line ends; the creation flags are left out because
  // CreateFileW has already acted on them.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                 (flags & (_O_RDONLY | _O_WRONLY | _O_RDWR | _O_APPEND)) | _O_BINARY);
  // The handle was not taken over, so it is closed here or it would leak.
  if (fd < 0) {
    CloseHandle(handle);
    errno = EMFILE;
  }
  return fd;
}

// At most this much in one call of the C library's.
constexpr std::size_t kLargestTransfer = 1U << 30;

// The cap keeps the count within what _read's int result can tell. A request for 3 GiB moves at
// most 1 GiB, so the caller goes by the returned count and asks again for the rest; fifteen_write
// does the same.
ssize_t fifteen_read(int fd, void* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(std::min(size, kLargestTransfer)));
}

ssize_t fifteen_write(int fd, const void* bytes, std::size_t size) {
  return _write(fd, bytes, static_cast<unsigned>(std::min(size, kLargestTransfer)));
}

int fifteen_rename(const char* from, const char* to) {
  // Copying is not allowed by these flags, so a move to another volume fails instead of becoming a
  // copy that could be left half done.
  if (!MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return Failed();
  return 0;
}

// Windows refuses to delete a read-only file, so one made without the owner's write bit gives
// EACCES here.
int fifteen_unlink(const char* path) { return DeleteFileW(Wide(path).c_str()) ? 0 : Failed(); }

int fifteen_access(const char* path, int how) { return _waccess(Wide(path).c_str(), how); }

// The six X's are overwritten in place, so on success `pattern` holds the name of the file made.
int fifteen_mkstemp(char* pattern) {
  const std::size_t length = std::strlen(pattern);
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return -1;
  }
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(GetCurrentProcessId())};
  // The array's size counts its ending zero: 62 characters make 63, so the last index to pick is
  // 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = length - 6; i < length; ++i) pattern[i] = kLetters[pick(random)];
    const int fd = fifteen_open(pattern, _O_RDWR | _O_CREAT | _O_EXCL | _O_NOINHERIT, 0600);
    // Only a name already taken is worth another try; any other error goes back at once. After 100
    // taken names errno is still EEXIST.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int fifteen_fsync(int fd) {
  // The flush needs a handle with write access, so a descriptor opened only for reading fails.
  return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) ? 0 : Failed();
}

// Windows keeps one permission of the POSIX ones: without the owner's write bit the file is
// read-only.
int fifteen_fchmod(int fd, int permissions) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  FILE_BASIC_INFO basic{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) return Failed();
  // 0644 has the bit 0200 and clears the read-only attribute; 0444 lacks it and sets the
  // attribute. The other attributes stay as read.
  const DWORD wanted = (permissions & 0200) == 0 ? basic.FileAttributes | FILE_ATTRIBUTE_READONLY
                                                 : basic.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
  // With nothing to change, the call succeeds even on a descriptor that lacks the right to write
  // attributes.
  if (wanted == basic.FileAttributes) return 0;
  basic.FileAttributes = wanted;
  return SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) ? 0 : Failed();
}

char* fifteen_realpath(const char* path, char* resolved) {
  std::array<wchar_t, 32768> full{};
  // The full path is worked out from the text and the current folder, without looking whether the
  // file exists.
  if (GetFullPathNameW(Wide(path).c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr) == 0) {
    Failed();
    return nullptr;
  }
  const std::string text = Narrow(full.data());
  // The caller's buffer must hold MAX_PATH bytes: strncpy pads a short path with zeros, so all of
  // them are written. Without a buffer the result is allocated, and the caller frees it.
  if (resolved != nullptr) {
    std::strncpy(resolved, text.c_str(), MAX_PATH - 1);
    resolved[MAX_PATH - 1] = '\0';
    return resolved;
  }
  return _strdup(text.c_str());
}

char* fifteen_getcwd(char* buffer, std::size_t size) {
  std::array<wchar_t, 32768> current{};
  if (GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()) == 0) {
    Failed();
    return nullptr;
  }
  // As Windows names it: the folder is shown to the player.
  const std::string text = Narrow(current.data(), true);
  if (text.size() + 1 > size) {
    errno = ERANGE;
    return nullptr;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return buffer;
}

long fifteen_readlink(const char* path, char* buffer, std::size_t size) {
  // The program's own path is the one link known here.
  if (std::strcmp(path, "/proc/self/exe") != 0) {
    errno = EINVAL;
    return -1;
  }
  std::array<wchar_t, 32768> module{};
  const DWORD length = GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
  // A length equal to the buffer's size means the path was cut off.
  if (length == 0 || length >= module.size()) return Failed();
  const std::string text = Narrow(module.data());
  const std::size_t copied = std::min(text.size(), size);
  // As with POSIX readlink no ending zero is written, so the caller must use the returned count.
  std::memcpy(buffer, text.data(), copied);
  return static_cast<long>(copied);
}

struct fifteen_dir {
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  // FindFirstFileW already delivers the first entry when the folder is opened; this marks it as
  // not yet handed out, so the first read does not skip it.
  bool pending = true;
  fifteen_dirent entry{};
};

fifteen_dir* fifteen_opendir(const char* path) {
  auto dir = std::make_unique<fifteen_dir>();
  dir->find = FindFirstFileW((Wide(path) + L"\\*").c_str(), &dir->data);
  if (dir->find == INVALID_HANDLE_VALUE) {
    Failed();
    return nullptr;
  }
  // The caller owns the folder from here until fifteen_closedir, which ends the search and deletes
  // it.
  return dir.release();
}

fifteen_dirent* fifteen_readdir(fifteen_dir* dir) {
  if (!dir->pending && !FindNextFileW(dir->find, &dir->data)) return nullptr;
  dir->pending = false;
  const std::string name = Narrow(dir->data.cFileName);
  std::strncpy(dir->entry.d_name, name.c_str(), sizeof dir->entry.d_name - 1);
  dir->entry.d_name[sizeof dir->entry.d_name - 1] = '\0';
  // The entry lives inside `dir`: the next read overwrites it and closing frees it.
  return &dir->entry;
}

int fifteen_closedir(fifteen_dir* dir) {
  FindClose(dir->find);
  delete dir;
  return 0;
}
