// The action map in force, and the translation of pointer and controller events through it.
#include "platform/console/actions.h"

#include <utility>

#include "platform/port/backend.h"

namespace platform::console {
namespace {

// Turns pointer and controller events into key bytes by looking them up in one shared current map.
// ScreenActions objects chain through their saved pointers: each constructor installs its own map
// and each destructor reinstates the earlier one, so they must end in reverse order of
// construction. The shared pointer owns nothing, and while it is null a plain map, built once on
// first use, answers instead.
const ActionMap& PlainMap() {
  static const ActionMap map = AnyActionIsEnter();
  return map;
}

// The map of the innermost screen that waits; nullptr: none set.
const ActionMap*& Current() {
  static const ActionMap* current = nullptr;
  return current;
}

const ActionMap& InForce() { return Current() != nullptr ? *Current() : PlainMap(); }

// The old wantsText is read before the pointer moves, since InForce() follows it; the backend is
// told only when the value differs, so nested screens that agree cause no call.
void Put(const ActionMap* map) {
  const bool wanted = InForce().wantsText;
  Current() = map;
  if (InForce().wantsText != wanted) backends::SetTextWanted(InForce().wantsText);
}

KeyBytes ControlBytes(const ActionMap& map, backends::ControlAction action) {
  switch (action) {
    case backends::ControlAction::Up: return map.up;
    case backends::ControlAction::Down: return map.down;
    case backends::ControlAction::Left: return map.left;
    case backends::ControlAction::Right: return map.right;
    case backends::ControlAction::Confirm: return map.confirm;
    case backends::ControlAction::Back: return map.back;
    case backends::ControlAction::Start: return map.start;
    // Calling an empty std::function would throw, so an unset x yields no bytes.
    case backends::ControlAction::X: return map.x ? map.x() : KeyBytes{};
  }
  return map.confirm;
}

}  // namespace


KeyBytes Joined(std::initializer_list<KeyBytes> keys) {
  KeyBytes joined;
  for (const KeyBytes& key : keys) joined.insert(joined.end(), key.begin(), key.end());
  return joined;
}

// A count of zero or less gives no bytes; a two-byte key repeated 3 times gives 6.
KeyBytes Repeated(const KeyBytes& key, int count) {
  KeyBytes repeated;
  for (int i = 0; i < count; ++i) repeated.insert(repeated.end(), key.begin(), key.end());
  return repeated;
}

ActionMap AnyActionIsEnter() {
  const KeyBytes enter{keys::kEnter};
  ActionMap map;
  map.press = [enter](int, int) { return enter; };
  map.x = [enter] { return enter; };
  map.back = map.confirm = map.start = enter;
  map.up = map.down = map.left = map.right = enter;
  return map;
}

// previous_ must be saved before Put overwrites Current(). The pointer installed is to the member
// map_, so this object must stay where it is.
ScreenActions::ScreenActions(ActionMap map) : map_(std::move(map)), previous_(Current()) { Put(&map_); }

// Put still reads map_ through InForce() here, which works because members outlive the
// destructor's body.
ScreenActions::~ScreenActions() { Put(previous_); }

KeyBytes ActionBytes(const backends::Event& event) {
  const ActionMap& map = InForce();
  switch (event.kind) {
    case backends::EventKind::Pointer:
      // A right click is the controller's Back, so every screen answers both alike.
      if (event.button == backends::PointerButton::Secondary) return map.back;
      return map.press ? map.press(event.x, event.y) : KeyBytes{};
    case backends::EventKind::Control:
      return ControlBytes(map, event.control);
    case backends::EventKind::None:
    case backends::EventKind::Key:
    case backends::EventKind::Quit:
    case backends::EventKind::PictureWanted:
      break;
  }
  return {};
}

}  // namespace platform::console
