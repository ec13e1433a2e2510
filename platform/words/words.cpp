// The words of the waiting screen and the changes it says, passed on to the backend.
#include "platform/words/words.h"

#include <utility>

#include "platform/port/backend.h"
#include "platform/base/code_page_866.h"
#include "platform/base/keys.h"

namespace platform::words {
namespace {

bool& SpeakingNow() {
  static bool speaking = false;
  return speaking;
}

// The words of the innermost screen that waits; nullptr: none.
const ScreenWords*& Current() {
  static const ScreenWords* current = nullptr;
  return current;
}

bool HasCyrillic(std::string_view text) {
  for (const char byte : text) {
    const char32_t character = base::UnicodeFromCp866(static_cast<unsigned char>(byte));
    if (character >= 0x0400 && character <= 0x04FF) return true;
  }
  return false;
}

void PassOn(std::string_view text) {
  if (text.empty()) return;
  backends::Speak(base::Cp866ToUtf8(text), HasCyrillic(text) ? "ru" : "en");
}

}  // namespace


void SetSpeaking(bool on) { SpeakingNow() = on; }
bool Speaking() { return SpeakingNow(); }

void Say(std::string_view text) {
  if (Speaking()) PassOn(text);
}

void SayScreen() {
  if (Speaking() && Current() != nullptr && Current()->shown_) PassOn(Current()->shown_());
}

void SayWhole() {
  if (!Speaking() || Current() == nullptr) return;
  const ScreenWords& screen = *Current();
  if (screen.whole_) {
    PassOn(screen.whole_());
  } else if (screen.shown_) {
    PassOn(screen.shown_());
  }
}

ScreenWords::ScreenWords(std::function<std::string()> shown, std::function<std::string()> whole)
    : shown_(std::move(shown)), whole_(std::move(whole)), previous_(Current()) {
  Current() = this;
  SayScreen();
}

ScreenWords::~ScreenWords() { Current() = previous_; }

bool TakenAsWords(const backends::Event& event) {
  if (!Speaking() || event.kind != backends::EventKind::Key || event.count != 2) return false;
  if (event.bytes[0] != keys::kExtended || event.bytes[1] != keys::scan::kF1) return false;
  SayWhole();
  return true;
}

void ResetWords() { Current() = nullptr; }

}  // namespace platform::words
