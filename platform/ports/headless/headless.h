// Control of the headless backend: an in-memory screen, scripted keys and a clock that only
// moves when the program sleeps. The tests and the icon tool use it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/port/backend.h"

namespace platform::backends::headless {

// A presented picture: palette indices and the palette they were shown with.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;
  std::array<Rgb, 16> palette{};

  Rgb ColorAt(int x, int y) const { return palette[indices[static_cast<std::size_t>(y) * width + x]]; }
  bool operator==(const Picture&) const = default;
};

// Forgets the script, the pictures and the window; the clock goes back to `startMicros`.
void Reset(std::uint64_t startMicros = 0);
// Whether OpenWindow finds a display.
void SetDisplayAvailable(bool available);

// The script, consumed in order each time the program waits for input:
// keys to deliver (one event a byte; AddExtendedKey below gives the two-byte keys),
void AddKeys(std::string_view bytes);
// or the same with the names of platform/base/keys.h: AddKeys({keys::kEsc, keys::kEnter}),
void AddKeys(std::initializer_list<std::uint8_t> bytes);
// a key without a character: 0 then its scan code, delivered as one event,
void AddExtendedKey(std::uint8_t scanCode);
// a picture of the screen as it stands when the program next waits for input,
void AddSnapshot();
// a wait that ends with no key, so a KeyPressed poll finds nothing (a timed wait times out;
// a wait without limit sees an event that is no key),
void AddIdle();
// a quit request (window closed),
void AddQuit();
// a press of the pointer at (x, y) of the shown picture,
void AddPointer(int x, int y, PointerButton button = PointerButton::Primary);
// a pointer press or keys made while the program next sleeps in a Delay, taken by that sleep
// (where the press is dropped and the keys are kept; met by a wait for input instead, they come
// as made then),
void AddPointerDuringSleep(int x, int y, PointerButton button = PointerButton::Primary);
void AddKeysDuringSleep(std::string_view bytes);
// a game controller action,
void AddControl(ControlAction action);
// a call made as the program next waits, to look at what the waiting screen has set.
void AddCall(std::function<void()> call);
// When the script is used up, the next wait gets a quit request.

// The pictures AddSnapshot asked for, in order.
const std::vector<Picture>& Snapshots();
// The last picture presented.
const Picture& LastPresented();
// Whether the window is open.
bool WindowOpen();
// How many pictures were presented since Reset.
std::uint64_t PresentCount();
// The timeout the program last waited for input with, in milliseconds; negative: without
// limit. 0 before any wait.
int LastWaitTimeoutMs();
// Whether the program last said it wants typed text.
bool TextWanted();
// A text the platform passed on to be said, as the speech service would get it.
struct SpokenText {
  std::string text;  // UTF-8
  std::string language;
  SpeechTurn turn = SpeechTurn::Interrupt;
  bool operator==(const SpokenText&) const = default;
};
// Every text said since Reset, in order.
const std::vector<SpokenText>& Spoken();
// Every stop report shown in a message box since Reset, in order.
const std::vector<std::string>& StopBoxes();
// Sets the clock (and so the seed Randomize takes).
void SetClock(std::uint64_t micros);

}  // namespace platform::backends::headless

// The name the tests and the icon tool use for it.
namespace headless = platform::backends::headless;
