// The console the game is written against, beside its graphics: the keyboard, the 80x25 text
// console and Delay. The machine's other services have headers of their own (random numbers,
// number texts, memory blocks and RunError in platform/system/, text files in platform/files/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/base.h"
#include "platform/words/words.h"

// ---- Keyboard -------------------------------------------------------------------------

// Waits for a key and returns one byte. A key without a character gives 0 here and its
// scan code at the next call.
std::uint8_t ReadKey();
// True while a byte waits for ReadKey. Takes no key.
bool KeyPressed();
// How many bytes wait for ReadKey already (keys typed ahead, the bytes of one click). Never
// waits.
std::size_t KeysTypedAhead();
// Waits until a key is pressed and takes its first byte, polling KeyPressed; meanwhile any
// click, tap or controller button is an Enter, and `shown` gives the words of the screen,
// heard as `hearing` says.
void WaitForAnyKey(std::function<std::string()> shown,
                   platform::words::Hearing hearing = platform::words::Hearing::Interruptible);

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

// ---- Timing ---------------------------------------------------------------------------

// Waits `ms` milliseconds; 0 returns at once.
void Delay(unsigned ms);

// ---- For the platform's reset ---------------------------------------------------------

namespace platform::console {

// An empty keyboard buffer.
void ResetKeyboard();
// A blank text console with the cursor at (1, 1).
void ResetTextConsole();
// No Delay deadline from an earlier wait.
void ResetDelay();

}  // namespace platform::console
