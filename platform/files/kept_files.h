// The files that keep a record beside the file it is to be saved into, from before its save
// waits for the lock until the record is in that file, so that a save ended meanwhile (a quit,
// a crash, a failed write) loses nothing: the next program to hold the lock puts it in.
// Beside "rezult.dat" one is ".rezult.dat.kept.ID" while its record waits, and
// ".rezult.dat.merged.N.ID" once a save has put the record into the new file N
// (TextFile::ReplacementId) that is about to replace the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

// A file this program wrote to keep its record. While it is open it is marked as a living
// save's (MarkBeingWritten), and no other program takes its record.
class KeptFile {
 public:
  KeptFile() = default;
  ~KeptFile();
  KeptFile(const KeptFile&) = delete;
  KeptFile& operator=(const KeptFile&) = delete;

  // Keeps `bytes` in a new file beside `target`, whole on the disk before it has its name:
  // false, and no file, when the folder takes none or the port keeps no records beside files
  // (KeepsRecordsBeside, port/save_lock.h).
  bool Write(const std::string& target, std::string_view bytes);
  // Its name in the folder; empty while none was written.
  const std::string& Name() const { return name_; }

 private:
  int fd_ = -1;
  std::string name_;
};

// A kept file that no living program holds.
struct FoundKeptFile {
  std::string name;   // in the folder
  std::string bytes;  // what it holds; empty when it is no regular file or is too long
  bool readable = false;
};

// Whether kept files lie beside `target`.
bool HasKeptFiles(const std::string& target);
// With the save lock held: the kept files beside `target` that no living program holds, but
// `own`, in the order of their names, read when they are at most `maxBytes` long. Those that
// the file as it stands already holds (a save that ended after its replace) are removed.
std::vector<FoundKeptFile> DeadKeptFiles(const std::string& target, const std::string& own, std::size_t maxBytes);
// With the save lock held, before the new file numbered `replacement` replaces `target`: marks
// the kept files `names` as merged into it, on the disk, and gives them their new names; false,
// with errno set, when that failed.
bool MarkKeptFilesMerged(const std::string& target, std::vector<std::string>& names, std::uint64_t replacement);
// Once the new file has replaced `target`: removes the kept files `names`.
void RemoveKeptFiles(const std::string& target, const std::vector<std::string>& names);

}  // namespace platform::system
