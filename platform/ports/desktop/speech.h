// Speech on the desktop, beside the window: what the backend's Speak hands over goes out to
// speech-dispatcher from a thread of its own, so the game never waits for the service.
#pragma once

namespace platform::backends::sdl {

// Gives a text still going out a moment to reach the service before the program ends (the
// last words, as a stop's report); returns at once when nothing is pending or the service
// does not answer.
void FinishSpeech();

}  // namespace platform::backends::sdl
