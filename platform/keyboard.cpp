// The keyboard: a type-ahead buffer of key bytes above the backend's events, like the PC's.
#include <deque>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/program_exit.h"
#include "platform/services_internal.h"

namespace {

// How long a KeyPressed that finds nothing waits for an event: short enough to answer
// within a display frame, long enough that a polling loop costs no processor.
constexpr int kPollWaitMs = 10;

std::deque<std::uint8_t>& Buffer() {
  static std::deque<std::uint8_t> buffer;
  return buffer;
}

// Takes one event into the buffer; false when none came.
bool TakeEvent(int timeoutMs) {
  for (;;) {
    const backend::Event event = backend::WaitEvent(timeoutMs);
    switch (event.kind) {
      case backend::EventKind::Quit:
        platform::QuitProgram();
      case backend::EventKind::Key:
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

bool KeyPressed() {
  if (!Buffer().empty()) return true;
  display::PresentIfDue();
  TakeEvent(kPollWaitMs);
  return !Buffer().empty();
}

namespace platform::internal {

void ResetKeyboard() { Buffer().clear(); }

}  // namespace platform::internal
