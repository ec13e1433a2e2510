// Game controllers in the window: opened as they are plugged in, closed as they go, and their
// D-pad, left stick and A, B and Start buttons (by the controller database's names) turned into
// the program's controller actions.
#pragma once

#include <SDL2/SDL.h>

#include <optional>

#include "platform/port/backend.h"

namespace platform::backends::sdl {

// Starts SDL's controller support; controllers plugged in already are announced as added.
// False when it cannot: the game then plays without controllers.
bool StartControllers();
// Closes every controller and stops the support.
void StopControllers();

// Opens the controller SDL announces as added at `deviceIndex`.
void OpenController(int deviceIndex);
// Closes the controller SDL announces as removed.
void CloseController(SDL_JoystickID instanceId);

// The action of a pressed button; none for a button the game does not use.
std::optional<ControlAction> ButtonAction(Uint8 button);
// The action of a left stick motion: one as the stick crosses out of its dead zone into a
// direction, none while it stays there or moves back.
std::optional<ControlAction> StickAction(const SDL_ControllerAxisEvent& motion);

// The direction one stick axis points in (-1, 0 or 1) at `value`, given the one before: a
// direction is taken past kStickOut and let go only inside kStickIn, so a stick resting near
// the edge of the dead zone does not flicker.
inline constexpr int kStickOut = 16000;
inline constexpr int kStickIn = 8000;
int StickDirection(int before, int value);

}  // namespace platform::backends::sdl
