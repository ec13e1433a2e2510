// A temporary current directory for one test: files in it, and gone afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Makes a fresh temporary directory and makes it the current one; the destructor goes back
// to the directory before and removes it with everything in it.
class PlayFolder {
 public:
  PlayFolder();
  ~PlayFolder();
  PlayFolder(const PlayFolder&) = delete;
  PlayFolder& operator=(const PlayFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `bytes` as file `name` (relative to the folder).
  void WriteFile(const std::string& name, std::string_view bytes) const;
  // The bytes of file `name`; empty when it is missing.
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names of everything in the folder, sorted.
  std::vector<std::string> EntryNames() const;
  // Copies data/<name> of the source tree into the folder under the same name.
  void CopyFromData(const std::string& name) const;
  // Copies any file into the folder as `name`.
  void CopyFrom(const std::filesystem::path& source, const std::string& name) const;
  // Copies the driver and font files of the build into the folder.
  void CopyDriverFiles() const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace test_support
