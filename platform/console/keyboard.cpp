// The keyboard: a type-ahead buffer of key bytes above the backend's events, like the PC's.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/port/backend.h"
#include "platform/console/actions.h"
#include "platform/console/console.h"
#include "platform/port/exits.h"
#include "platform/screen/display.h"
#include "platform/system/stops.h"
#include "platform/words/words.h"

namespace platform::console {
namespace {

// How long a KeyPressed after drawing waits for an event: short enough to hand control back
// to a loop that draws within a display frame.
constexpr int kPollWaitMs = 10;

// Only what was typed ahead of the program, a few bytes: a vector, as a deque's code would
// cost the browser build more than its use saves.
std::vector<std::uint8_t>& Buffer() {
  static std::vector<std::uint8_t> buffer;
  return buffer;
}

// The last KeyPressed that found nothing, and the screen's change count then.
struct EmptyPoll {
  bool happened = false;
  std::uint64_t changeCount = 0;
};

EmptyPoll& LastEmptyPoll() {
  static EmptyPoll poll;
  return poll;
}

// Takes one event into the buffer; false when none came.
bool TakeEvent(int timeoutMs) {
  // Nothing typed ahead: what comes now, the player pressed after hearing the screen.
  if (!backends::InputPending()) words::KeyboardWaits();
  for (;;) {
    const backends::Event event = backends::WaitEvent(timeoutMs);
    switch (event.kind) {
      case backends::EventKind::Quit:
        system::QuitProgram();
      case backends::EventKind::Key:
        if (words::TakenAsWords(event)) return false;
        for (std::size_t i = 0; i < event.count && i < event.bytes.size(); ++i) Buffer().push_back(event.bytes[i]);
        return event.count > 0;
      // Taken now, while the buffer is empty, the screen's map reads the state it waits in.
      case backends::EventKind::Pointer:
      case backends::EventKind::Control: {
        const KeyBytes bytes = ActionBytes(event);
        Buffer().insert(Buffer().end(), bytes.begin(), bytes.end());
        return !bytes.empty();
      }
      case backends::EventKind::PictureWanted:
        screen::PresentNow();
        continue;
      case backends::EventKind::None:
        break;
    }
    return false;
  }
}

}  // namespace

void ResetKeyboard() {
  Buffer().clear();
  LastEmptyPoll() = {};
}

}  // namespace platform::console

using namespace platform::console;
namespace screen = platform::screen;

std::size_t KeysTypedAhead() { return Buffer().size(); }

std::uint8_t ReadKey() {
  if (Buffer().empty()) {
    screen::PresentNow();
    while (Buffer().empty()) TakeEvent(-1);
  }
  const std::uint8_t key = Buffer().front();
  Buffer().erase(Buffer().begin());
  return key;
}

// A loop that only polls (best players, the rules, the victory screen) can do nothing between
// two empty polls with nothing drawn between them but poll again: that poll waits for the
// next event, so waiting costs no processor. After drawing, a poll hands control back within
// a frame, so that a loop that draws between polls goes on.
bool KeyPressed() {
  if (!Buffer().empty()) return true;
  EmptyPoll& last = LastEmptyPoll();
  if (last.happened && last.changeCount == screen::ChangeCount()) {
    screen::PresentNow();
    TakeEvent(-1);
  } else {
    screen::PresentIfDue();
    TakeEvent(kPollWaitMs);
  }
  const bool pressed = !Buffer().empty();
  last = {!pressed, screen::ChangeCount()};
  return pressed;
}

void WaitForAnyKey(std::function<std::string()> shown, words::Hearing hearing) {
  const ScreenActions waiting(AnyActionIsEnter());
  const words::ScreenWords spoken(std::move(shown), {}, hearing);
  while (!KeyPressed()) {
  }
  ReadKey();
}
