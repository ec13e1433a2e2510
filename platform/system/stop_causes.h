// The cause of a run-time error as its message box tells it: what failed, on which file in
// which folder.
#pragma once

#include <string>

namespace platform::system {

// The file that a text file operation works on, named in the words of a stop's message box
// while the operation runs; the file named before comes back when it ends.
class FileInUse {
 public:
  FileInUse(const std::string& name, bool writing);
  ~FileInUse();
  FileInUse(const FileInUse&) = delete;
  FileInUse& operator=(const FileInUse&) = delete;

 private:
  const std::string* previousName_;
  bool previousWriting_;
};

// The words for the message box of run-time error `code`: what failed, on which file in
// which folder ("rezult.dat is missing in /home/ann/games."); empty when there are none.
std::string StopCauseWords(int code);

}  // namespace platform::system
