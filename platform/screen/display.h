// What the screen shows (graphics or the 80x25 text mode), and when it is presented.
// Drawing marks the screen changed; waiting (ReadKey, KeyPressed, Delay) presents it, at
// most once per display refresh.
#pragma once

#include <cstdint>

namespace platform::screen {

// What the screen shows: the terminal before the first window, Graphics after InitGraph, Text
// after CloseGraph.
enum class Mode { Terminal, Graphics, Text };

// The mode now.
Mode CurrentMode();
// Opens the window if needed and shows the graphics screen. False without a display.
bool EnterGraphics();
// Shows the text console in the window (only once a window exists).
void EnterText();
// The screen content changed.
void MarkChanged();
// How many times the screen has changed (drawing, the palette, the mode): equal counts
// mean nothing was drawn in between.
std::uint64_t ChangeCount();
// Presents the current picture if it changed since the last one.
void PresentNow();
// Presents if it changed and a display refresh has passed since the last present.
void PresentIfDue();
// The number of pictures presented so far, for the tests.
std::uint64_t PresentCount();
// Terminal again, nothing presented, no window known: the state at program start.
void ResetDisplay();

}  // namespace platform::screen
