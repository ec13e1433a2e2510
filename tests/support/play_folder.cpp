// Temporary play folders for tests that read and write the program's files.
#include "tests/support/play_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "platform/files/paths.h"

namespace test_support {

namespace fs = std::filesystem;

// Gives a test its own temporary directory and makes it the process's current one, so relative
// file names land there; the destructor goes back and deletes it. The other methods build their
// paths from path_ and do not depend on the current directory. As that directory is shared by the
// whole process, nested folders must be destroyed in reverse order.
PlayFolder::PlayFolder() : previous_(fs::current_path()) {
  // A new folder of a name not taken, made by this run alone (create_directory is false for
  // one that exists).
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::error_code error;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("fifteen-play-" + std::to_string(random() % 1000000000000ULL));
    if (fs::create_directory(candidate, error)) {
      path_ = candidate;
      // Replaces the mode outright, leaving access to the owner alone.
      fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace, error);
    }
  }
  if (path_.empty()) {
    // path_ stays empty and the current directory unchanged, which the destructor relies on.
    ADD_FAILURE() << "cannot make a temporary directory";
    return;
  }
  fs::current_path(path_);
}

PlayFolder::~PlayFolder() {
  std::error_code ignored;
  // Leaves the folder before deleting it. The error_code forms keep the filesystem calls here from
  // throwing out of a destructor.
  fs::current_path(previous_, ignored);
  if (path_.empty()) return;
  // Tests may leave read-only files or folders behind; make them removable first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

void PlayFolder::WriteFile(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << name;
}

// A missing file reads as an empty string; Exists tells the two apart.
std::string PlayFolder::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PlayFolder::Exists(const std::string& name) const { return fs::exists(path_ / name); }

std::vector<std::string> PlayFolder::EntryNames() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path_)) names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so sorting lets tests compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void PlayFolder::CopyFrom(const fs::path& source, const std::string& name) const {
  std::error_code error;
  // Replaces a file already there, so a test can restore one it has changed.
  fs::copy_file(source, path_ / name, fs::copy_options::overwrite_existing, error);
  EXPECT_FALSE(error) << "cannot copy " << source << ": " << error.message();
}

void PlayFolder::CopyFromData(const std::string& name) const {
  CopyFrom(fs::path(FIFTEEN_SOURCE_DIR) / "data" / name, name);
}

void PlayFolder::CopyDriverFiles() const {
  for (const char* name : {"EGAVGA.BGI", "TRIP.CHR", "TSCR.CHR", "LCOM.CHR"}) {
    CopyFrom(fs::path(platform::system::BuiltInDriverDirectory()) / name, name);
  }
}

}  // namespace test_support
