// The Continue / Exit box that Esc opens during a game.
#pragma once

enum class PauseChoice { Continue, Exit };

PauseChoice RunPauseBox();
