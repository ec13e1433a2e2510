// The words of what the screens show, for a player who cannot see them. As with the action
// maps, the platform knows nothing of screens: a screen that waits hands over the words of
// what it shows, and each change it draws hands over a short text of that change. Texts are
// the program's own code page 866 bytes; the platform passes them on as Unicode, with the
// Russian language where they hold Cyrillic letters. Words never wait and never change what
// is drawn, counted or read: with speech off nothing is said, and F1 is a key like any other.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/port/backend.h"

namespace platform::words {

// Speech on (started with --speak, or in a browser page, whose live region always listens)
// or off (the start). While it is on, F1 is no key: it says the whole of the waiting screen.
void SetSpeaking(bool on);
// Whether speech is on.
bool Speaking();

// Says a change just drawn; it interrupts what is still being said.
void Say(std::string_view text);

// Says again the words of the screen that now waits, as it stands (a screen that comes back).
void SayScreen();

// Puts the words of a waiting screen in force from construction to destruction, as
// actions::ScreenActions does with its map, and says `shown` at once. `shown` gives what the
// screen shows when it appears; `whole` (F1) all of it, as it stands when F1 is taken; no
// `whole`: F1 says `shown` again. Both are called only while speech is on.
class ScreenWords {
 public:
  explicit ScreenWords(std::function<std::string()> shown, std::function<std::string()> whole = {});
  ~ScreenWords();
  ScreenWords(const ScreenWords&) = delete;
  ScreenWords& operator=(const ScreenWords&) = delete;

 private:
  friend void SayScreen();
  friend void SayWhole();
  std::function<std::string()> shown_;
  std::function<std::string()> whole_;
  const ScreenWords* previous_;
};

// Says the whole of the waiting screen (F1).
void SayWhole();

// True for F1 while speech is on: the whole of the waiting screen has been said, and the
// key goes no further. The keyboard asks it of every key event.
bool TakenAsWords(const backends::Event& event);

// No screen's words in force, as at program start; speech stays as it was set.
void ResetWords();

}  // namespace platform::words

// The name the game uses for them.
namespace words = platform::words;
