// The words of the waiting screen and the changes it says, passed on to the backend.
#include "platform/words/words.h"

#include <cstddef>
#include <utility>

#include "platform/port/backend.h"
#include "platform/base/code_page_866.h"
#include "platform/base/keys.h"

namespace platform::words {
namespace {

// One instance of this is shared by the functions below. Nested screens form a stack: `current` is
// its top, and each ScreenWords keeps the one beneath it in `previous_`.
struct WordsState {
  bool speaking = false;
  // The words of the innermost screen that waits; nullptr: none.
  ScreenWords* current = nullptr;
  // A text to be heard whole went out since the keyboard last waited for the player.
  bool wholePending = false;
  bool f1Told = false;
};

WordsState& State() {
  static WordsState state;
  return state;
}

bool HasCyrillic(std::string_view text) {
  for (const char byte : text) {
    const char32_t character = base::UnicodeFromCp866(static_cast<unsigned char>(byte));
    if (character >= 0x0400 && character <= 0x04FF) return true;
  }
  return false;
}

// The turn is chosen before `whole` is recorded, so a whole text does not wait for itself, only
// for an earlier whole one. From a clear flag, Say, SayWhole, Say go out as Interrupt, Interrupt,
// After. Text that is all decoration returns early and leaves the flag as it was.
void PassOn(std::string_view text, bool whole = false) {
  const std::string plain = WithoutDecoration(text);
  if (plain.empty()) return;
  WordsState& state = State();
  const backends::SpeechTurn turn = state.wholePending ? backends::SpeechTurn::After : backends::SpeechTurn::Interrupt;
  state.wholePending = state.wholePending || whole;
  backends::Speak(base::Cp866ToUtf8(plain), HasCyrillic(plain) ? "ru" : "en", turn);
}

bool IsDecorativeMark(char c) {
  switch (c) {
    case '*': case '.': case '!': case '?': case '-': case '=': case '_': case '~': case '#': case '+':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string WithoutDecoration(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char mark = text[i];
    // The extent of `mark` repeated, blanks between included.
    std::size_t end = i + 1;
    // `end` moves only when another mark is found, so blanks after the last one stay outside the
    // run. A lone mark, as in "1.5", is kept as text.
    std::size_t marks = 1;
    if (IsDecorativeMark(mark)) {
      for (std::size_t next = end; next < text.size(); ++next) {
        if (text[next] == mark) {
          ++marks;
          end = next + 1;
        } else if (text[next] != ' ') {
          break;
        }
      }
    }
    if (marks < 2) {
      plain.push_back(mark);
      i = end;
      continue;
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    // The blanks before the run are already gone, so "Won ! ! !" becomes "Won!".
    if (mark == '!' || mark == '?') plain.push_back(mark);
    i = end;
  }
  // Blanks the marks left doubled, or at the ends of a line.
  std::string tidy;
  tidy.reserve(plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k) {
    const char c = plain[k];
    // "*** MENU ***" arrives here as " MENU"; the leading blank is dropped by this test.
    if (c == ' ' && (tidy.empty() || tidy.back() == ' ' || tidy.back() == '\n')) continue;
    if (c == '\n') {
      while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    }
    tidy.push_back(c);
  }
  while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  return tidy;
}

void SetSpeaking(bool on) { State().speaking = on; }
bool Speaking() { return State().speaking; }

void Say(std::string_view text) {
  if (!Speaking()) return;
  const ScreenWords* screen = State().current;
  // The change is dropped, not queued: `shown_` is called later and describes the screen as it is
  // by then.
  if (screen != nullptr && screen->hearing_ == Hearing::WholeWhenWaiting && !screen->shownSaid_) return;
  PassOn(text);
}

void SayWhole(std::string_view text) {
  if (Speaking()) PassOn(text, true);
}

void SayScreen() {
  ScreenWords* screen = State().current;
  if (!Speaking() || screen == nullptr || !screen->shown_) return;
  // Set only when speech is on, so a screen opened in silence can still be said at a later
  // KeyboardWaits.
  screen->shownSaid_ = true;
  PassOn(screen->shown_(), screen->hearing_ != Hearing::Interruptible);
}

void SayWholeScreen() {
  const ScreenWords* screen = State().current;
  if (!Speaking() || screen == nullptr) return;
  if (screen->whole_) {
    PassOn(screen->whole_());
  } else if (screen->shown_) {
    PassOn(screen->shown_());
  }
}

// The flag is cleared last because SayScreen may set it again. Cleared first, it would make the
// answer to the player's next key wait behind the screen's words.
void KeyboardWaits() {
  const ScreenWords* screen = State().current;
  if (screen != nullptr && !screen->shownSaid_) SayScreen();
  State().wholePending = false;
}

// `previous_` takes the old top before the body replaces it, and SayScreen works on `current`, so
// that must be set first. `shown` may run inside this constructor, so whatever it reads must be
// ready by then.
ScreenWords::ScreenWords(std::function<std::string()> shown, std::function<std::string()> whole, Hearing hearing)
    : shown_(std::move(shown)), whole_(std::move(whole)), hearing_(hearing), previous_(State().current) {
  State().current = this;
  if (hearing_ != Hearing::WholeWhenWaiting) SayScreen();
}

ScreenWords::~ScreenWords() {
  // A screen left on keys typed ahead before it ever waited still says how it stood.
  if (!shownSaid_ && hearing_ == Hearing::WholeWhenWaiting) SayScreen();
  // Restored only after SayScreen, which would otherwise speak for the outer screen. Screens must
  // end in the reverse order of their creation.
  State().current = previous_;
}

// F1 arrives as two bytes, the extended prefix and its scan code. It is taken even when no screen
// has words to say.
bool TakenAsWords(const backends::Event& event) {
  if (!Speaking() || event.kind != backends::EventKind::Key || event.count != 2) return false;
  if (event.bytes[0] != keys::kExtended || event.bytes[1] != keys::scan::kF1) return false;
  SayWholeScreen();
  return true;
}

std::string F1ToldOnce() {
  if (State().f1Told) return {};
  State().f1Told = true;
  return " F1 reads the whole screen.";
}

void ResetWords() {
  // `speaking` is left out on purpose. A ScreenWords destroyed after this call still puts its
  // `previous_` back in force.
  WordsState& state = State();
  state.current = nullptr;
  state.wholePending = false;
  state.f1Told = false;
}

}  // namespace platform::words
