// The action map in force, and the translation of pointer and controller events through it.
#include "platform/console/actions.h"

#include <utility>

#include "platform/backends/backend.h"
#include "platform/system/services_internal.h"

namespace {

const actions::ActionMap& PlainMap() {
  static const actions::ActionMap map = actions::AnyActionIsEnter();
  return map;
}

// The map of the innermost screen that waits; nullptr: none set.
const actions::ActionMap*& Current() {
  static const actions::ActionMap* current = nullptr;
  return current;
}

const actions::ActionMap& InForce() { return Current() != nullptr ? *Current() : PlainMap(); }

void Put(const actions::ActionMap* map) {
  const bool wanted = InForce().wantsText;
  Current() = map;
  if (InForce().wantsText != wanted) backend::SetTextWanted(InForce().wantsText);
}

const actions::KeyBytes& ControlBytes(const actions::ActionMap& map, backend::ControlAction action) {
  switch (action) {
    case backend::ControlAction::Up: return map.up;
    case backend::ControlAction::Down: return map.down;
    case backend::ControlAction::Left: return map.left;
    case backend::ControlAction::Right: return map.right;
    case backend::ControlAction::Confirm: return map.confirm;
    case backend::ControlAction::Back: return map.back;
    case backend::ControlAction::Start: return map.start;
  }
  return map.confirm;
}

}  // namespace

namespace actions {

KeyBytes Joined(std::initializer_list<KeyBytes> keys) {
  KeyBytes joined;
  for (const KeyBytes& key : keys) joined.insert(joined.end(), key.begin(), key.end());
  return joined;
}

KeyBytes Repeated(const KeyBytes& key, int count) {
  KeyBytes repeated;
  for (int i = 0; i < count; ++i) repeated.insert(repeated.end(), key.begin(), key.end());
  return repeated;
}

ActionMap AnyActionIsEnter() {
  const KeyBytes enter{keys::kEnter};
  ActionMap map;
  map.press = [enter](int, int) { return enter; };
  map.back = map.confirm = map.start = enter;
  map.up = map.down = map.left = map.right = enter;
  return map;
}

ScreenActions::ScreenActions(ActionMap map) : map_(std::move(map)), previous_(Current()) { Put(&map_); }

ScreenActions::~ScreenActions() { Put(previous_); }

}  // namespace actions

namespace platform::internal {

actions::KeyBytes ActionBytes(const backend::Event& event) {
  const actions::ActionMap& map = InForce();
  switch (event.kind) {
    case backend::EventKind::Pointer:
      // A right click is the controller's Back, so every screen answers both alike.
      if (event.button == backend::PointerButton::Secondary) return map.back;
      return map.press ? map.press(event.x, event.y) : actions::KeyBytes{};
    case backend::EventKind::Control:
      return ControlBytes(map, event.control);
    case backend::EventKind::None:
    case backend::EventKind::Key:
    case backend::EventKind::Quit:
    case backend::EventKind::PictureWanted:
      break;
  }
  return {};
}

}  // namespace platform::internal
