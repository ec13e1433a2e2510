// What a click, a tap or a game controller button means on the screen that now waits. The
// platform knows nothing of screens: a screen that waits for keys sets the map of its actions
// for as long as it waits, and each action becomes the key bytes a keyboard player would type
// for the same result, queued in the keyboard buffer when the game next takes input. With no
// map set, every action is one Enter.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/port/backend.h"
#include "platform/base/keys.h"

namespace platform::console {

// The bytes a screen's map gives for an action: what ReadKey would return for the keys.
using KeyBytes = std::vector<std::uint8_t>;

// The two bytes of a key without a character.
inline KeyBytes ExtendedKey(std::uint8_t scanCode) { return {keys::kExtended, scanCode}; }
// `keys` one after the other.
KeyBytes Joined(std::initializer_list<KeyBytes> keys);
// `key` `count` times over.
KeyBytes Repeated(const KeyBytes& key, int count);

// The meaning of each action on one screen; empty bytes (or no press or X function) mean nothing.
struct ActionMap {
  // A left click, a tap or a pen at (x, y) of the shown picture (640x480 in graphics mode,
  // 640x400 in the text mode), given the screen's state when the game takes it.
  std::function<KeyBytes(int x, int y)> press;
  // A right click or the controller's B.
  KeyBytes back;
  // The controller's A, and its Start.
  KeyBytes confirm;
  KeyBytes start;
  // The controller's X, given the screen's state when the game takes it.
  std::function<KeyBytes()> x;
  // The D-pad, or the left stick past its dead zone.
  KeyBytes up;
  KeyBytes down;
  KeyBytes left;
  KeyBytes right;
  // The screen reads typed text (a name), so a device without a keyboard should offer one.
  bool wantsText = false;
};

// The plain map: every action, a press anywhere included, is one Enter.
ActionMap AnyActionIsEnter();

// Puts `map` in force from construction to destruction; the map in force before comes back
// afterwards, on a return and on a stop alike. Screens hold one while they wait.
class ScreenActions {
 public:
  explicit ScreenActions(ActionMap map);
  ~ScreenActions();
  ScreenActions(const ScreenActions&) = delete;
  ScreenActions& operator=(const ScreenActions&) = delete;

 private:
  ActionMap map_;
  const ActionMap* previous_;
};

// The key bytes a pointer or controller event gives through the action map in force; none
// for any other event. The keyboard takes them when the game next takes input.
KeyBytes ActionBytes(const backends::Event& event);

}  // namespace platform::console
