// The Continue / Exit box that Esc opens during a game.
#pragma once

namespace puzzle {

// The answer of the pause box.
enum class PauseChoice { Continue, Exit };

// Saves the screen, shows the box until Enter and returns the choice; Continue puts the game
// screen back as it was.
PauseChoice RunPauseBox();

}  // namespace puzzle
