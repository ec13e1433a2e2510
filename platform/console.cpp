// Placeholder: replaced by the text files.
#include "platform/console.h"

// Every text file here acts as an empty one: reads give an empty string, Eof is true at once, and
// written text is dropped.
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
