// Speech on the desktop through speech-dispatcher, the service the desktop's screen reader
// speaks through, so the player's own voice, rate and volume apply. The game thread only
// leaves texts in a short line and wakes a thread of speech; that thread connects (which may
// start the service, or hang on a stalled one) and sends. An interrupting text empties the
// line of the older ones still waiting, and one to be said after the others joins them while
// there is room, so a service that is slow, stalled, missing or dead costs the game nothing:
// no key waits for it, and it is reported once on stderr. The client
// library (and GLib under it) is loaded by that thread on the first text, so a game that never
// speaks neither loads it nor needs it installed.
#include "platform/ports/desktop/speech.h"

#include <dlfcn.h>
#include <libspeechd.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/base/code_page_866.h"
#include "platform/port/backend.h"

namespace {

using Clock = std::chrono::steady_clock;

// A send that has not come back after this long is from a service that does not answer.
constexpr auto kStalledAfter = std::chrono::seconds(2);
// After a failed connection, the next text tries again no sooner than this.
constexpr auto kRetryAfter = std::chrono::seconds(5);
// How long the end of the program waits for the last text to go out.
constexpr auto kFinishWait = std::chrono::milliseconds(200);
// Texts to be said after the others that may wait at once; more are dropped (a stalled
// service would otherwise gather them without end).
constexpr std::size_t kMostWaiting = 8;

// The calls of speech-dispatcher's client library, from the library loaded at run time.
struct Library {
  decltype(&spd_get_default_address) getDefaultAddress = nullptr;
  decltype(&SPDConnectionAddress__free) freeAddress = nullptr;
  decltype(&spd_open2) open = nullptr;
  decltype(&spd_close) close = nullptr;
  decltype(&spd_cancel) cancel = nullptr;
  decltype(&spd_set_language) setLanguage = nullptr;
  decltype(&spd_say) say = nullptr;
  decltype(&spd_char) sayCharacter = nullptr;
};

// The library, or nullopt with `failure` set when it cannot be loaded; tried once.
const std::optional<Library>& LoadLibrary(std::string& failure) {
  static std::string reason;
  static const std::optional<Library> library = []() -> std::optional<Library> {
    void* handle = ::dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = ::dlerror();
      reason = error != nullptr ? error : "libspeechd.so.2";
      return std::nullopt;
    }
    Library calls;
    bool complete = true;
    const auto find = [handle, &complete](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(::dlsym(handle, name));
      complete = complete && call != nullptr;
    };
    find(calls.getDefaultAddress, "spd_get_default_address");
    find(calls.freeAddress, "SPDConnectionAddress__free");
    find(calls.open, "spd_open2");
    find(calls.close, "spd_close");
    find(calls.cancel, "spd_cancel");
    find(calls.setLanguage, "spd_set_language");
    find(calls.say, "spd_say");
    find(calls.sayCharacter, "spd_char");
    if (!complete) {
      reason = "libspeechd.so.2 lacks a call the game needs";
      return std::nullopt;
    }
    return calls;
  }();
  failure = reason;
  return library;
}

struct Text {
  std::string utf8;
  std::string language;
  platform::backends::SpeechTurn turn = platform::backends::SpeechTurn::Interrupt;
};

// Shared between the game thread and the thread of speech, under `mutex`.
struct Speaker {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Text> waiting;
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
    speaker_.changed.wait(lock, [this] { return !speaker_.waiting.empty(); });
    Text text = std::move(speaker_.waiting.front());
    speaker_.waiting.erase(speaker_.waiting.begin());
    speaker_.sending = true;
    speaker_.sendingSince = Clock::now();
    return text;
  }

  void Fail(const char* what, const char* detail) {
    if (connection_ != nullptr) library_.close(connection_);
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
    std::string failure;
    const std::optional<Library>& library = LoadLibrary(failure);
    if (!library) {
      Fail("cannot load speech-dispatcher's client library", failure.c_str());
      return false;
    }
    library_ = *library;
    char* error = nullptr;
    // The address comes from SPEECHD_ADDRESS, else the user's own socket. A service that is
    // not running at the user's own socket is started, as the screen reader would start it;
    // one named in SPEECHD_ADDRESS is someone else's to start.
    const int autospawn = std::getenv("SPEECHD_ADDRESS") == nullptr ? 1 : 0;
    // The address is taken here and handed over, as the library's own lookup inside the
    // connection leaks a copy of it when the connection fails.
    SPDConnectionAddress* address = library_.getDefaultAddress(&error);
    if (address == nullptr) {
      Fail("no address of speech-dispatcher", error);
      std::free(error);
      return false;
    }
    connection_ = library_.open("fifteen", "main", nullptr, SPD_MODE_SINGLE, address, autospawn, &error);
    library_.freeAddress(address);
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
    // An interrupting text cuts off the one still being said; the others queue behind it, as
    // the service queues texts of one priority.
    if (text.turn == platform::backends::SpeechTurn::Interrupt && library_.cancel(connection_) != 0) {
      return Fail("speech-dispatcher stopped answering", nullptr);
    }
    if (text.language != language_) {
      if (library_.setLanguage(connection_, text.language.c_str()) != 0) {
        return Fail("speech-dispatcher stopped answering", nullptr);
      }
      language_ = text.language;
    }
    // One character (a letter of a name) is said by its name, so that "." or "-" is heard
    // whatever the player's punctuation setting.
    const int sent = platform::base::IsOneCharacter(text.utf8)
                         ? library_.sayCharacter(connection_, SPD_TEXT, text.utf8.c_str())
                         : library_.say(connection_, SPD_TEXT, text.utf8.c_str());
    if (sent < 0) Fail("speech-dispatcher stopped answering", nullptr);
  }

  Speaker& speaker_;
  Library library_;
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

void Speak(std::string_view text, std::string_view language, SpeechTurn turn) {
  SpeakerStarted(true);
  Speaker& speaker = *TheSpeaker();
  const std::lock_guard<std::mutex> lock(speaker.mutex);
  if (speaker.sending && !speaker.reportedStall && !speaker.reportedFailure &&
      Clock::now() - speaker.sendingSince > kStalledAfter) {
    Report("speech-dispatcher does not answer", nullptr);
    speaker.reportedStall = true;
  }
  if (turn == SpeechTurn::Interrupt) {
    speaker.waiting.clear();
  } else if (speaker.waiting.size() >= kMostWaiting) {
    return;
  }
  speaker.waiting.push_back(Text{std::string(text), std::string(language), turn});
  speaker.changed.notify_all();
}

}  // namespace platform::backends

namespace platform::backends::sdl {

void FinishSpeech() {
  if (!SpeakerStarted(false)) return;
  Speaker& speaker = *TheSpeaker();
  std::unique_lock<std::mutex> lock(speaker.mutex);
  if (speaker.reportedStall) return;
  speaker.changed.wait_for(lock, kFinishWait, [&speaker] { return speaker.waiting.empty() && !speaker.sending; });
}

}  // namespace platform::backends::sdl
