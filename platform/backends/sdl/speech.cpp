// Speech on the desktop through speech-dispatcher, the service the desktop's screen reader
// speaks through, so the player's own voice, rate and volume apply. The game thread only
// leaves the newest text in a slot and wakes a thread of speech; that thread connects (which
// may start the service, or hang on a stalled one) and sends. A text that finds an older one
// still waiting in the slot replaces it, so a service that is slow, stalled, missing or dead
// costs the game nothing: no key waits for it, and it is reported once on stderr.
#include "platform/backends/sdl/speech.h"

#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/backends/backend.h"

namespace {

using Clock = std::chrono::steady_clock;

// A send that has not come back after this long is from a service that does not answer.
constexpr auto kStalledAfter = std::chrono::seconds(2);
// After a failed connection, the next text tries again no sooner than this.
constexpr auto kRetryAfter = std::chrono::seconds(5);
// How long the end of the program waits for the last text to go out.
constexpr auto kFinishWait = std::chrono::milliseconds(200);

struct Text {
  std::string utf8;
  std::string language;
};

// Shared between the game thread and the thread of speech, under `mutex`.
struct Speaker {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<Text> waiting;
  bool sending = false;
  Clock::time_point sendingSince;
  bool reportedStall = false;
  bool reportedFailure = false;
};

void Report(const char* what, const char* detail) {
  std::fprintf(stderr, "fifteen: speech: %s%s%s; the game goes on without it\n", what, detail != nullptr ? ": " : "",
               detail != nullptr ? detail : "");
}

// The thread of speech: owns the connection, and never ends (the program's end cuts it off,
// wherever a stalled service holds it).
class SpeechThread {
 public:
  explicit SpeechThread(Speaker& speaker) : speaker_(speaker) {}

  void Run() {
    for (;;) {
      Text text = Take();
      Send(text);
      const std::lock_guard<std::mutex> lock(speaker_.mutex);
      speaker_.sending = false;
      speaker_.changed.notify_all();
    }
  }

 private:
  Text Take() {
    std::unique_lock<std::mutex> lock(speaker_.mutex);
    speaker_.changed.wait(lock, [this] { return speaker_.waiting.has_value(); });
    Text text = std::move(*speaker_.waiting);
    speaker_.waiting.reset();
    speaker_.sending = true;
    speaker_.sendingSince = Clock::now();
    return text;
  }

  void Fail(const char* what, const char* detail) {
    if (connection_ != nullptr) spd_close(connection_);
    connection_ = nullptr;
    language_.clear();
    failedAt_ = Clock::now();
    const std::lock_guard<std::mutex> lock(speaker_.mutex);
    if (!speaker_.reportedFailure && !speaker_.reportedStall) Report(what, detail);
    speaker_.reportedFailure = true;
  }

  bool Connect() {
    if (connection_ != nullptr) return true;
    if (failedAt_ && Clock::now() - *failedAt_ < kRetryAfter) return false;
    char* error = nullptr;
    // The address comes from SPEECHD_ADDRESS, else the user's own socket. A service that is
    // not running at the user's own socket is started, as the screen reader would start it;
    // one named in SPEECHD_ADDRESS is someone else's to start.
    const int autospawn = std::getenv("SPEECHD_ADDRESS") == nullptr ? 1 : 0;
    connection_ = spd_open2("fifteen", "main", nullptr, SPD_MODE_SINGLE, nullptr, autospawn, &error);
    if (connection_ == nullptr) {
      Fail("cannot reach speech-dispatcher", error);
      std::free(error);
      return false;
    }
    std::free(error);
    return true;
  }

  void Send(const Text& text) {
    if (!Connect()) return;
    // A new text interrupts the one still being said.
    if (spd_cancel(connection_) != 0) return Fail("speech-dispatcher stopped answering", nullptr);
    if (text.language != language_) {
      if (spd_set_language(connection_, text.language.c_str()) != 0) {
        return Fail("speech-dispatcher stopped answering", nullptr);
      }
      language_ = text.language;
    }
    if (spd_say(connection_, SPD_TEXT, text.utf8.c_str()) < 0) Fail("speech-dispatcher stopped answering", nullptr);
  }

  Speaker& speaker_;
  SPDConnection* connection_ = nullptr;
  std::string language_;
  std::optional<Clock::time_point> failedAt_;
};

// Made on the first text and never destroyed: the thread may outlive every static object.
Speaker* TheSpeaker() {
  static Speaker* const speaker = [] {
    auto* made = new Speaker;
    // The thread takes no signal: the quit signals stay the game's, and a write to a closed
    // socket fails with EPIPE there instead of ending the program.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      std::thread([made] { SpeechThread(*made).Run(); }).detach();
    } catch (const std::system_error& error) {
      Report("cannot start", error.what());
      made->reportedFailure = true;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return made;
  }();
  return speaker;
}

bool SpeakerStarted(bool start) {
  static bool started = false;
  if (start) started = true;
  return started;
}

}  // namespace

namespace platform::backends {

void Speak(std::string_view text, std::string_view language) {
  SpeakerStarted(true);
  Speaker& speaker = *TheSpeaker();
  const std::lock_guard<std::mutex> lock(speaker.mutex);
  if (speaker.sending && !speaker.reportedStall && !speaker.reportedFailure &&
      Clock::now() - speaker.sendingSince > kStalledAfter) {
    Report("speech-dispatcher does not answer", nullptr);
    speaker.reportedStall = true;
  }
  speaker.waiting = Text{std::string(text), std::string(language)};
  speaker.changed.notify_all();
}

}  // namespace platform::backends

namespace platform::backends::sdl {

void FinishSpeech() {
  if (!SpeakerStarted(false)) return;
  Speaker& speaker = *TheSpeaker();
  std::unique_lock<std::mutex> lock(speaker.mutex);
  if (speaker.reportedStall) return;
  speaker.changed.wait_for(lock, kFinishWait, [&speaker] { return !speaker.waiting && !speaker.sending; });
}

}  // namespace platform::backends::sdl
