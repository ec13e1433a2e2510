// Placeholder: replaced by the console, keyboard, files and stops.
#include "platform/console.h"
#include "platform/display.h"
#include "platform/paths.h"
#include "platform/program_exit.h"
#include "platform/test_hooks.h"

#include <cstdlib>

std::uint8_t ReadKey() { return 13; }
bool KeyPressed() { return true; }
void ClrScr() {}
void GotoXY(Number, Number) {}
void Write(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); }
void WriteLn(std::string_view s) { Write(s); Write("\r\n"); }
std::string ReadLn() { return {}; }
void Delay(unsigned) {}
void Randomize() {}
Number Random(Number n) { return n > 0 ? static_cast<Number>(std::rand() % n) : 0; }
std::string NumberToText(std::int32_t value, int) { return std::to_string(value); }
void TextToNumber(std::string_view, std::int32_t& value, Number& errorPosition) { value = 0; errorPosition = 1; }
struct TextFile::State {};
TextFile::TextFile(std::string) : state_(nullptr) {}
TextFile::~TextFile() = default;
void TextFile::Reset() {}
void TextFile::Rewrite() {}
void TextFile::RewriteReplacing() {}
std::string TextFile::ReadLineChars(std::size_t) { return {}; }
void TextFile::SkipLine() {}
bool TextFile::Eof() { return true; }
void TextFile::Write(std::string_view) {}
void TextFile::WriteLineEnd() {}
void TextFile::Close() {}
void* GetMem(std::size_t size) { return std::malloc(size); }
void FreeMem(void* block, std::size_t) { std::free(block); }
void RunError(int code) { platform::ExitProgram(code); }

namespace platform {
void ExitProgram(int code) { throw ProgramExit{code}; }
void QuitProgram() { throw ProgramExit{0, true}; }
void ResetPlatform() {}
void ShutdownPlatform() {}
void WriteStopReport(std::string_view line) { std::fwrite(line.data(), 1, line.size(), stdout); std::fputs("\r\n", stdout); }
std::string BuiltInDriverDirectory() { return "../share/fifteen/bgi"; }
}  // namespace platform

namespace display {
Mode CurrentMode() { return Mode::Terminal; }
bool EnterGraphics() { return false; }
void EnterText() {}
void MarkChanged() {}
void PresentNow() {}
void PresentIfDue() {}
std::uint64_t PresentCount() { return 0; }
}  // namespace display
