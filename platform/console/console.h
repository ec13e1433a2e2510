// Keyboard, 80x25 text console, timing, random numbers, number conversions, text files,
// memory blocks and the run-time error stop: everything the game takes from the machine
// beside the graphics surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/graphics/graphics.h"

// ---- Keyboard -------------------------------------------------------------------------

// Waits for a key and returns one byte. A key without a character gives 0 here and its
// scan code at the next call.
std::uint8_t ReadKey();
// True while a byte waits for ReadKey. Takes no key.
bool KeyPressed();

// ---- Text console ---------------------------------------------------------------------

// Blanks the console and puts the cursor at (1, 1).
void ClrScr();
// 1-based column 1..80 and row 1..25; a position outside is ignored.
void GotoXY(Number column, Number row);
// Writes bytes at the cursor: wraps after column 80, scrolls below row 25.
void Write(std::string_view bytes);
// Writes bytes, then a line end.
void WriteLn(std::string_view bytes = {});
// Reads a line: typed characters echo, Backspace removes the last one, Enter ends it.
std::string ReadLn();

// ---- Timing and random numbers --------------------------------------------------------

// Waits `ms` milliseconds; 0 returns at once.
void Delay(unsigned ms);
// Seeds the generator from the time of day.
void Randomize();
// A whole number 0..n-1, all equally likely; 0 when n <= 0.
Number Random(Number n);

// ---- Number conversions ---------------------------------------------------------------

// Decimal text of `value`, padded with blanks on the left to `width`.
std::string NumberToText(std::int32_t value, int width = 0);

// Decimal (or "$" hexadecimal) text to a 32-bit number. On success errorPosition is 0;
// otherwise value is 0 and errorPosition is the 1-based position of the offending byte.
void TextToNumber(std::string_view text, std::int32_t& value, Number& errorPosition);

// ---- Text files -----------------------------------------------------------------------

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
  // Like Rewrite, but the new contents go to a temporary file beside it that Close()
  // flushes to disk and renames over the file, so a failed write leaves the old file whole.
  // The temporary file is locked (see FileLock) for as long as it is written.
  void RewriteReplacing();
  // At most maxChars characters of the current line, stopping before its end.
  std::string ReadLineChars(std::size_t maxChars);
  // Skips past the end of the current line.
  void SkipLine();
  bool Eof();
  void Write(std::string_view text);
  // Writes CR LF.
  void WriteLineEnd();
  void Close();

 private:
  struct State;
  State* state_;
};

// An advisory lock that the saves of one file take in turn, so that several programs in one
// folder can each read the file as it stands and replace it without losing what another
// wrote. It is held on a lock file beside the file ("." name ".lock"), never on the file
// itself, which a save replaces. Whoever takes it also removes the temporary files that
// killed saves of the file left: those that no living save holds locked.
class FileLock {
 public:
  explicit FileLock(std::string name);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits up to `timeoutMs` for the lock. False when it cannot be had in that time, or not
  // at all here (the folder takes no new file, its file system has no locks); Failure()
  // then tells why.
  bool Acquire(unsigned timeoutMs);
  void Release();
  const std::string& Failure() const { return failure_; }

 private:
  std::string name_;
  std::string failure_;
  // The handle of platform::internal::LockSaves; -1 while the lock is not held.
  int lock_ = -1;
};

// ---- Memory blocks --------------------------------------------------------------------

// Obtains a block of `size` bytes; stops the program with error 203 when it cannot.
void* GetMem(std::size_t size);
void FreeMem(void* block, std::size_t size);

// ---- Stops ----------------------------------------------------------------------------

// Writes "Runtime error NNN at XXXX:XXXX." with CR LF to standard output and ends the
// program with exit code `code`.
[[noreturn]] void RunError(int code);
