// The page's events in the order they came, and the program's waits for them, for a delay and
// for the files the page brings after the first screen: each hands the browser its thread back
// until it ends (Asyncify).
#include "platform/ports/web/event_queue.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

namespace {

// clang-format off
// Resolves when an event arrives (Wake) or after timeoutMs (never when negative).
EM_ASYNC_JS(void, AwaitWake, (int timeoutMs), {
  if (Module.fifteenWoken) {
    Module.fifteenWoken = false;
    return;
  }
  await new Promise(resolve => {
    let timer = null;
    Module.fifteenWake = () => {
      if (timer !== null) clearTimeout(timer);
      Module.fifteenWake = null;
      resolve();
    };
    if (timeoutMs >= 0) timer = setTimeout(Module.fifteenWake, timeoutMs);
  });
  Module.fifteenWoken = false;
});

// Resolves once the files the page brings after the first screen are in place (the page's
// Module.fifteenLaterFiles).
EM_ASYNC_JS(void, AwaitLaterFiles, (), { await Module.fifteenLaterFiles; });

// Ends a pending AwaitWake, or makes the next one return at once.
EM_JS(void, Wake, (), {
  if (Module.fifteenWake) {
    Module.fifteenWake();
  } else {
    Module.fifteenWoken = true;
  }
});
// clang-format on

struct Queue {
  // What came since the program last looked: a few at most.
  std::vector<platform::backends::Event> events;
  // A Delay sleeps; the page's events still come in meanwhile.
  bool sleeping = false;
  // The files the page brings after the first screen have been waited for.
  bool laterFilesPlaced = false;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

namespace platform::backends::web {

void QueueEvent(const Event& event) {
  TheQueue().events.push_back(event);
  Wake();
}

bool DelaySleeping() { return TheQueue().sleeping; }

void ForgetEvents() { TheQueue() = Queue{}; }

}  // namespace platform::backends::web

namespace platform::backends {

Event WaitEvent(int timeoutMs) {
  Queue& queue = TheQueue();
  // The first screen is drawn without the later files; every other is reached by an event.
  if (!queue.laterFilesPlaced) {
    AwaitLaterFiles();
    queue.laterFilesPlaced = true;
  }
  if (queue.events.empty()) AwaitWake(timeoutMs);
  if (queue.events.empty()) return {};
  const Event event = queue.events.front();
  queue.events.erase(queue.events.begin());
  return event;
}

bool SleepMicros(std::uint64_t micros) {
  // The browser's timers count whole milliseconds; rounding up never cuts a Delay short.
  TheQueue().sleeping = true;
  emscripten_sleep(static_cast<unsigned>((micros + 999) / 1000));
  TheQueue().sleeping = false;
  return true;
}

bool InputPending() { return !TheQueue().events.empty(); }

}  // namespace platform::backends
