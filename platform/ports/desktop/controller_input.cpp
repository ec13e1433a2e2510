// The open game controllers and the actions of their buttons and left stick.
#include "platform/ports/desktop/controller_input.h"

#include <algorithm>
#include <vector>

namespace platform::backends::sdl {
namespace {

// The list owns each handle until CloseController or StopControllers closes it. The id is SDL's
// instance id, by which motion and removal events find their entry.
struct Controller {
  SDL_GameController* handle = nullptr;
  SDL_JoystickID id = -1;
  // The directions the left stick gives now, across and down.
  int across = 0;
  int down = 0;
};

std::vector<Controller>& Controllers() {
  static std::vector<Controller> controllers;
  return controllers;
}

bool& Started() {
  static bool started = false;
  return started;
}

}  // namespace

bool StartControllers() {
  // Started is set only on success, so a failed start can be tried again, and a repeated call does
  // not raise SDL's subsystem count, which StopControllers lowers once.
  if (!Started()) Started() = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return Started();
}

void StopControllers() {
  // The handles are closed while the subsystem still runs; clearing the list keeps a later start
  // from meeting closed ones.
  for (const Controller& controller : Controllers()) SDL_GameControllerClose(controller.handle);
  Controllers().clear();
  if (Started()) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Started() = false;
}

void OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (handle == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  // SDL announces a controller once at start and may again: one handle is enough.
  const auto known = std::find_if(Controllers().begin(), Controllers().end(),
                                  [id](const Controller& controller) { return controller.id == id; });
  if (known != Controllers().end()) {
    // SDL counts the opens of one controller, so this takes back only the open above and the
    // listed handle stays valid.
    SDL_GameControllerClose(handle);
    return;
  }
  Controllers().push_back(Controller{handle, id});
}

void CloseController(SDL_JoystickID instanceId) {
  auto& controllers = Controllers();
  const auto gone = std::find_if(controllers.begin(), controllers.end(),
                                 [instanceId](const Controller& controller) { return controller.id == instanceId; });
  // A controller that was never opened has no entry, and its removal needs nothing.
  if (gone == controllers.end()) return;
  SDL_GameControllerClose(gone->handle);
  controllers.erase(gone);
}

std::optional<ControlAction> ButtonAction(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return ControlAction::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return ControlAction::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return ControlAction::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return ControlAction::Right;
    case SDL_CONTROLLER_BUTTON_A: return ControlAction::Confirm;
    case SDL_CONTROLLER_BUTTON_B: return ControlAction::Back;
    case SDL_CONTROLLER_BUTTON_START: return ControlAction::Start;
    case SDL_CONTROLLER_BUTTON_X: return ControlAction::X;
    default: return std::nullopt;
  }
}

int StickDirection(int before, int value) {
  // From 0, a value of 12000 still gives 0 and 17000 gives 1; back at 12000 the 1 stays, and 7000
  // gives 0. A jump from 17000 to -17000 gives -1 with no 0 between.
  if (value >= kStickOut) return 1;
  if (value <= -kStickOut) return -1;
  if (value > -kStickIn && value < kStickIn) return 0;
  return before;
}

std::optional<ControlAction> StickAction(const SDL_ControllerAxisEvent& motion) {
  const bool across = motion.axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!across && motion.axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
  auto& controllers = Controllers();
  const auto controller = std::find_if(controllers.begin(), controllers.end(),
                                       [&motion](const Controller& c) { return c.id == motion.which; });
  if (controller == controllers.end()) return std::nullopt;
  // A reference, so the new direction is stored in the controller itself. Each axis has its own,
  // so a diagonal push can give two actions, one for each axis event.
  int& direction = across ? controller->across : controller->down;
  const int now = StickDirection(direction, motion.value);
  if (now == direction) return std::nullopt;
  // Stored before the return for 0: if the centring were not remembered, a second push the same
  // way would look unchanged and give no action.
  direction = now;
  if (now == 0) return std::nullopt;
  // SDL's stick axes grow to the right and downwards.
  if (across) return now > 0 ? ControlAction::Right : ControlAction::Left;
  return now > 0 ? ControlAction::Down : ControlAction::Up;
}

}  // namespace platform::backends::sdl
