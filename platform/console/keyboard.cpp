// The keyboard: a type-ahead buffer of key bytes above the backend's events, like the PC's.
#include <deque>

#include "platform/backends/backend.h"
#include "platform/console/console.h"
#include "platform/screen/display.h"
#include "platform/system/stops.h"
#include "platform/system/services_internal.h"

namespace {

// How long a KeyPressed after drawing waits for an event: short enough to hand control back
// to a loop that draws within a display frame.
constexpr int kPollWaitMs = 10;

std::deque<std::uint8_t>& Buffer() {
  static std::deque<std::uint8_t> buffer;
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
  for (;;) {
    const backend::Event event = backend::WaitEvent(timeoutMs);
    switch (event.kind) {
      case backend::EventKind::Quit:
        platform::QuitProgram();
      case backend::EventKind::Key:
        if (platform::internal::TakenAsWords(event)) return false;
        for (std::size_t i = 0; i < event.count && i < event.bytes.size(); ++i) Buffer().push_back(event.bytes[i]);
        return event.count > 0;
      // Taken now, while the buffer is empty, the screen's map reads the state it waits in.
      case backend::EventKind::Pointer:
      case backend::EventKind::Control: {
        const actions::KeyBytes bytes = platform::internal::ActionBytes(event);
        Buffer().insert(Buffer().end(), bytes.begin(), bytes.end());
        return !bytes.empty();
      }
      case backend::EventKind::PictureWanted:
        display::PresentNow();
        continue;
      case backend::EventKind::None:
        break;
    }
    return false;
  }
}

}  // namespace

std::uint8_t ReadKey() {
  if (Buffer().empty()) {
    display::PresentNow();
    while (Buffer().empty()) TakeEvent(-1);
  }
  const std::uint8_t key = Buffer().front();
  Buffer().pop_front();
  return key;
}

// A loop that only polls (best players, the rules, the victory screen) can do nothing between
// two empty polls with nothing drawn between them but poll again: that poll waits for the
// next event, so waiting costs no processor. After drawing, a poll hands control back within
// a frame, so that a loop that draws between polls goes on.
bool KeyPressed() {
  if (!Buffer().empty()) return true;
  EmptyPoll& last = LastEmptyPoll();
  if (last.happened && last.changeCount == display::ChangeCount()) {
    display::PresentNow();
    TakeEvent(-1);
  } else {
    display::PresentIfDue();
    TakeEvent(kPollWaitMs);
  }
  const bool pressed = !Buffer().empty();
  last = {!pressed, display::ChangeCount()};
  return pressed;
}

namespace platform::internal {

void ResetKeyboard() {
  Buffer().clear();
  LastEmptyPoll() = {};
}

}  // namespace platform::internal
