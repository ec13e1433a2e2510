// The words of what the screens show, for a player who cannot see them. As with the action
// maps, the platform knows nothing of screens: a screen that waits hands over the words of
// what it shows, and each change it draws hands over a short text of that change. Texts are
// the program's own code page 866 bytes; the platform passes them on as Unicode, with the
// Russian language where they hold Cyrillic letters, and without the marks that only decorate
// the screen ("*** MENU ***" is said "MENU"). Words never wait and never change what is
// drawn, counted or read: with speech off nothing is said, and F1 is a key like any other.
//
// Keys typed ahead (an arrow's second byte, a name typed by one click) are taken by the next
// screen at once, before the player has heard anything: the words a screen must have said
// (`Hearing::Whole`) are then not cut off by what comes before the keyboard next waits for
// the player, which is said after them.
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

// Says a change just drawn; it interrupts what is still being said, unless that must be heard
// whole. A screen whose words wait to be said (Hearing::WholeWhenWaiting) says none of its
// changes before them: its words then tell how it stands.
void Say(std::string_view text);
// Says `text`, which the player must hear whole (what a screen has just done for good, as a
// record saved).
void SayWhole(std::string_view text);

// Says again the words of the screen that now waits, as it stands (a screen that comes back).
void SayScreen();

// How the words a screen shows when it appears meet what comes after them.
enum class Hearing {
  // Said at once; the next text cuts them off.
  Interruptible,
  // Said at once, and heard whole: what comes before the keyboard next waits for the player
  // is said after them.
  Whole,
  // Heard whole, said when the keyboard first waits for the player on the screen (or as it
  // ends, if it never does), as the screen then stands: keys typed ahead are in them.
  WholeWhenWaiting,
};

// Puts the words of a waiting screen in force from construction to destruction, as
// platform::console::ScreenActions does with its map, and says `shown` as `hearing` says.
// `shown` gives what the screen shows when it appears; `whole` (F1) all of it, as it stands
// when F1 is taken; no `whole`: F1 says `shown` again. Both are called only while speech is on.
class ScreenWords {
 public:
  explicit ScreenWords(std::function<std::string()> shown, std::function<std::string()> whole = {},
                       Hearing hearing = Hearing::Interruptible);
  ~ScreenWords();
  ScreenWords(const ScreenWords&) = delete;
  ScreenWords& operator=(const ScreenWords&) = delete;

 private:
  friend void SayScreen();
  friend void SayWholeScreen();
  friend void KeyboardWaits();
  friend void Say(std::string_view text);
  std::function<std::string()> shown_;
  std::function<std::string()> whole_;
  Hearing hearing_;
  bool shownSaid_ = false;
  ScreenWords* previous_;
};

// Says the whole of the waiting screen (F1).
void SayWholeScreen();

// The keyboard is about to wait for the player, nothing being typed ahead: a screen's words
// that wait for this are said, and what the player presses from now on may cut off any text.
void KeyboardWaits();

// `text` without the marks that only decorate it: a mark repeated (with or without blanks
// between, as "***", ". . .", "! ! !", "-----") is left out, but for one "!" or "?" kept in
// its place, and so are the blanks it leaves at the ends of a line or doubled.
std::string WithoutDecoration(std::string_view text);

// True for F1 while speech is on: the whole of the waiting screen has been said, and the
// key goes no further. The keyboard asks it of every key event.
bool TakenAsWords(const backends::Event& event);

// " F1 reads the whole screen." the first time in a run, then nothing: the first screen's
// words tell of F1 once.
std::string F1ToldOnce();

// No screen's words in force and nothing to be heard whole, as at program start; speech stays
// as it was set.
void ResetWords();

}  // namespace platform::words

// The name the game uses for them.
namespace words = platform::words;
