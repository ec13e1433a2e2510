// The headless backend: an in-memory screen, keys and snapshots from a script, and a clock
// that moves only when the program sleeps, so every run replays exactly.
#include <deque>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/port/backend.h"
#include "platform/ports/headless/headless.h"
#include "platform/port/key_bytes.h"

namespace platform::backends {
namespace {

enum class ItemKind { Event, Snapshot, Idle, Quit, Call };

struct ScriptItem {
  ItemKind kind = ItemKind::Event;
  Event event{};
  std::function<void()> call;
  // Made while the program sleeps: the next sleep takes it.
  bool duringSleep = false;
};

struct HeadlessState {
  std::deque<ScriptItem> script;
  std::vector<headless::Picture> snapshots;
  std::vector<headless::SpokenText> spoken;
  std::vector<std::string> stopBoxes;
  headless::Picture lastPresented;
  bool displayAvailable = true;
  bool windowOpen = false;
  bool textWanted = false;
  std::uint64_t presentCount = 0;
  std::uint64_t clock = 0;
  // A snapshot asked the platform for the picture; the next wait keeps what it presented.
  bool snapshotPending = false;
  int lastWaitTimeoutMs = 0;
};

HeadlessState& State() {
  static HeadlessState state;
  return state;
}

}  // namespace

namespace headless {

void Reset(std::uint64_t startMicros) {
  HeadlessState& state = State();
  state.script.clear();
  state.snapshots.clear();
  state.spoken.clear();
  state.stopBoxes.clear();
  state.lastPresented = Picture{};
  state.windowOpen = false;
  state.textWanted = false;
  state.presentCount = 0;
  state.clock = startMicros;
  state.snapshotPending = false;
  state.lastWaitTimeoutMs = 0;
}

void SetDisplayAvailable(bool available) { State().displayAvailable = available; }

void AddKeys(std::initializer_list<std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) State().script.push_back(ScriptItem{ItemKind::Event, KeyByte(byte), {}});
}

void AddKeys(std::string_view bytes) {
  for (const char c : bytes) AddKeys({static_cast<std::uint8_t>(c)});
}

void AddExtendedKey(std::uint8_t scanCode) {
  State().script.push_back(ScriptItem{ItemKind::Event, ExtendedKey(scanCode), {}});
}

void AddSnapshot() { State().script.push_back(ScriptItem{ItemKind::Snapshot, {}, {}}); }

void AddIdle() { State().script.push_back(ScriptItem{ItemKind::Idle, {}, {}}); }

void AddQuit() { State().script.push_back(ScriptItem{ItemKind::Quit, {}, {}}); }

void AddPointer(int x, int y, PointerButton button) {
  ScriptItem item;
  item.event.kind = EventKind::Pointer;
  item.event.x = x;
  item.event.y = y;
  item.event.button = button;
  State().script.push_back(item);
}

void AddPointerDuringSleep(int x, int y, PointerButton button) {
  AddPointer(x, y, button);
  State().script.back().duringSleep = true;
}

void AddKeysDuringSleep(std::string_view bytes) {
  for (const char c : bytes) {
    AddKeys({static_cast<std::uint8_t>(c)});
    State().script.back().duringSleep = true;
  }
}

void AddControl(ControlAction action) {
  ScriptItem item;
  item.event.kind = EventKind::Control;
  item.event.control = action;
  State().script.push_back(item);
}

void AddCall(std::function<void()> call) { State().script.push_back(ScriptItem{ItemKind::Call, {}, std::move(call)}); }

const std::vector<Picture>& Snapshots() { return State().snapshots; }
const Picture& LastPresented() { return State().lastPresented; }
bool WindowOpen() { return State().windowOpen; }
bool TextWanted() { return State().textWanted; }
const std::vector<SpokenText>& Spoken() { return State().spoken; }
const std::vector<std::string>& StopBoxes() { return State().stopBoxes; }
std::uint64_t PresentCount() { return State().presentCount; }
int LastWaitTimeoutMs() { return State().lastWaitTimeoutMs; }
void SetClock(std::uint64_t micros) { State().clock = micros; }

}  // namespace headless


bool OpenWindow() {
  HeadlessState& state = State();
  if (!state.displayAvailable) return false;
  state.windowOpen = true;
  return true;
}

void PresentFrame(const std::uint8_t* indices, int width, int height, const std::array<Rgb, 16>& palette) {
  HeadlessState& state = State();
  headless::Picture& picture = state.lastPresented;
  picture.width = width;
  picture.height = height;
  const std::size_t count = width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
  picture.indices.assign(indices, indices + count);
  picture.palette = palette;
  ++state.presentCount;
}

// Never blocks: the next script item is the answer, and a used-up script asks to quit.
Event WaitEvent(int timeoutMs) {
  HeadlessState& state = State();
  state.lastWaitTimeoutMs = timeoutMs;
  if (state.snapshotPending) {
    state.snapshots.push_back(state.lastPresented);
    state.snapshotPending = false;
  }
  while (!state.script.empty()) {
    const ScriptItem item = std::move(state.script.front());
    state.script.pop_front();
    switch (item.kind) {
      case ItemKind::Event:
        return item.event;
      case ItemKind::Call:
        item.call();
        break;
      case ItemKind::Quit:
        return Event{EventKind::Quit, {}, 0};
      case ItemKind::Idle:
        if (timeoutMs > 0) state.clock += static_cast<std::uint64_t>(timeoutMs) * 1000;
        return Event{};
      case ItemKind::Snapshot:
        state.snapshotPending = true;
        return Event{EventKind::PictureWanted};
    }
  }
  return Event{EventKind::Quit, {}, 0};
}

// Keys, presses and quits next in the script were made before the program came to look; a
// snapshot, a call, an idle wait or the script's end stand for a player who has not yet
// pressed anything.
bool InputPending() {
  const HeadlessState& state = State();
  return !state.script.empty() &&
         (state.script.front().kind == ItemKind::Event || state.script.front().kind == ItemKind::Quit);
}

std::uint64_t NowMicros() { return State().clock; }
std::uint64_t TimeOfDayMicros() { return State().clock; }
bool SleepMicros(std::uint64_t micros) {
  HeadlessState& state = State();
  state.clock += micros;
  // The input made meanwhile: a pointer press is dropped, as the backend contract says.
  for (auto item = state.script.begin(); item != state.script.end() && item->duringSleep;) {
    if (item->event.kind == EventKind::Pointer) {
      item = state.script.erase(item);
    } else {
      item->duringSleep = false;
      ++item;
    }
  }
  return true;
}
void SetTextWanted(bool wanted) { State().textWanted = wanted; }

void Speak(std::string_view text, std::string_view language, SpeechTurn turn) {
  State().spoken.push_back({std::string(text), std::string(language), turn});
}

void ShowStopReport(std::string_view report) { State().stopBoxes.emplace_back(report); }

void CloseWindow() { State().windowOpen = false; }

}  // namespace platform::backends
