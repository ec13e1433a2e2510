// The boundary between the platform and a concrete screen and keyboard. Each port's folder
// under ports/ has a backend (one or a few source files) that defines these functions, chosen
// by the build; everything above it (keyboard buffer, KeyPressed, Delay, when to present) is
// shared by every backend. The parts the backends share are in this folder (key_bytes.h,
// local_clock.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/base/base.h"

namespace platform::backends {

// A palette colour as 0xRRGGBB.
using base::Rgb;

// The kinds of event. PictureWanted: the backend needs the picture as it stands; the platform
// presents any change at once and waits on.
enum class EventKind { None, Key, Quit, Pointer, Control, PictureWanted };

// Which button a Pointer event is: a left click, a tap or a pen touch is Primary; a right
// click is Secondary.
enum class PointerButton : std::uint8_t { Primary, Secondary };

// A game controller's action, by the controller database's names: the D-pad or the left
// stick past its dead zone gives a direction; A is Confirm, B is Back, X is X.
enum class ControlAction : std::uint8_t { Up, Down, Left, Right, Confirm, Back, Start, X };

// One input event. A key carries the bytes ReadKey returns for it: one byte for a
// character, two (0 and the scan code) for a key without one. A Pointer event carries the
// point of the shown picture that was pressed, in its own pixels (0..639 x 0..479 in
// graphics mode), after the backend has taken its scale and centring out; a press outside
// the picture is no event. A Control event carries the controller action.
struct Event {
  EventKind kind = EventKind::None;
  std::array<std::uint8_t, 2> bytes{};
  std::uint8_t count = 0;
  int x = 0;
  int y = 0;
  PointerButton button = PointerButton::Primary;
  ControlAction control = ControlAction::Confirm;
};

// Opens the window (the first time) and shows it. False when no display can be opened.
bool OpenWindow();
// Shows a picture of width x height palette indices; palette[i] is the colour of index i.
// The picture is shown whole; how it is fitted to the window is the backend's (the desktop
// window scales it by a whole factor in its 4:3 area, the browser's canvas takes it 1:1 and
// the page scales the canvas).
void PresentFrame(const std::uint8_t* indices, int width, int height, const std::array<Rgb, 16>& palette);
// Waits up to timeoutMs milliseconds (negative: without limit) for the next input event.
Event WaitEvent(int timeoutMs);
// Microseconds of a monotonic clock.
std::uint64_t NowMicros();
// Microseconds since midnight, local time: the seed of Randomize.
std::uint64_t TimeOfDayMicros();
// Sleeps without using the processor. Keys and controller actions that arrive meanwhile are
// kept, in order, for WaitEvent; pointer presses made meanwhile are dropped, as they answer a
// picture that is still moving (input that came before the sleep is all kept). A quit request
// ends the sleep at once and gives false.
bool SleepMicros(std::uint64_t micros);
// Whether an input event has come that WaitEvent has not yet handed over (typed ahead);
// never waits.
bool InputPending();
// Whether the game now waits for typed text (a record's name), so that a backend on a device
// without a keyboard can offer one.
void SetTextWanted(bool wanted);
// Whether a text cuts off what is still being said (and what still waits to be said), or is
// said after it.
enum class SpeechTurn : std::uint8_t { Interrupt, After };
// Says `text` (UTF-8) in `language` ("en", "ru"), interrupting what is still being said, or
// after it. Returns at once, whatever the speech service does; what cannot go out at once is
// dropped or replaced by the next interrupting text.
void Speak(std::string_view text, std::string_view language, SpeechTurn turn = SpeechTurn::Interrupt);
// Shows a stop report (a run-time error or graphics stop) in a message box and waits until
// the player has dismissed it; for a player who started the game where its standard output
// is seen by no one.
void ShowStopReport(std::string_view report);
// Closes the window; only at the end of the program.
void CloseWindow();

}  // namespace platform::backends
