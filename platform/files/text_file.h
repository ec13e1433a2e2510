// Line-oriented text files in DOS form, written anew or by a save that replaces them whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A line-oriented text file in the current directory. A line ends at CR (an LF right after
// it belongs to the line end); byte 26 or the end of the file ends the data. Every failing
// operation stops the program with the run-time error report.
class TextFile {
 public:
  explicit TextFile(std::string name);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens for reading (closing first if open).
  void Reset();
  // Like Reset, but false instead of a stop when the file cannot be opened.
  bool TryReset();
  // Creates the file anew; an existing file is emptied.
  void Rewrite();
  // Like Rewrite, but the new contents go to a temporary file beside it that Close() puts in
  // place of the file (replacing_save.h), so a failed write leaves the old file whole.
  void RewriteReplacing();
  // Whether RewriteReplacing would be let make its new file.
  bool CanBeReplaced() const;
  // While a replacing save is being written: what tells its new file from every other file of
  // the folder (its inode number); 0 otherwise.
  std::uint64_t ReplacementId() const;
  // At most maxChars characters of the current line, stopping before its end.
  std::string ReadLineChars(std::size_t maxChars);
  // Skips past the end of the current line.
  void SkipLine();
  // Whether the data has ended (at the end of the file or at byte 26).
  bool Eof();
  // Writes `text` as it stands.
  void Write(std::string_view text);
  // Writes CR LF.
  void WriteLineEnd();
  // Closes the file; a replacing save puts its new contents in place here.
  void Close();

 private:
  struct State;
  State* state_;
};
