// Speech on Windows, beside the window: what the backend's Speak hands over goes to the
// system's own speech (SAPI) from a thread of its own, so the game never waits for it. A new
// text interrupts the one still being said. Speech that cannot start is reported once on
// stderr, and the game plays on.
#include <windows.h>
#include <sapi.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/port/backend.h"
#include "platform/ports/desktop/speech.h"

namespace {

// How long the end of the program waits for a last text to reach the voice.
constexpr auto kFinishWait = std::chrono::milliseconds(1000);

struct Speaker {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<std::wstring> waiting;
  bool speaking = false;
  bool failed = false;
};

std::wstring Wide(std::string_view utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

void Run(Speaker& speaker) {
  ISpVoice* voice = nullptr;
  const bool ready = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) &&
                     SUCCEEDED(CoCreateInstance(__uuidof(SpVoice), nullptr, CLSCTX_ALL, __uuidof(ISpVoice),
                                                reinterpret_cast<void**>(&voice)));
  std::unique_lock<std::mutex> lock(speaker.mutex);
  if (!ready) {
    std::fputs("fifteen: speech: Windows' speech (SAPI) has no voice here\n", stderr);
    speaker.failed = true;
    speaker.waiting.reset();
    speaker.changed.notify_all();
    return;
  }
  for (;;) {
    speaker.changed.wait(lock, [&speaker] { return speaker.waiting.has_value(); });
    const std::wstring text = std::move(*speaker.waiting);
    speaker.waiting.reset();
    speaker.speaking = true;
    lock.unlock();
    voice->Speak(text.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
    lock.lock();
    speaker.speaking = false;
    speaker.changed.notify_all();
  }
}

// Started with the first text; it lives as long as the program.
Speaker* TheSpeaker(bool start) {
  static Speaker* speaker = nullptr;
  if (speaker == nullptr && start) {
    speaker = new Speaker;
    std::thread(Run, std::ref(*speaker)).detach();
  }
  return speaker;
}

}  // namespace

namespace platform::backends {

void Speak(std::string_view text, std::string_view /*language*/) {
  Speaker& speaker = *TheSpeaker(true);
  const std::lock_guard<std::mutex> lock(speaker.mutex);
  if (speaker.failed) return;
  speaker.waiting = Wide(text);
  speaker.changed.notify_all();
}

}  // namespace platform::backends

namespace platform::backends::sdl {

void FinishSpeech() {
  Speaker* speaker = TheSpeaker(false);
  if (speaker == nullptr) return;
  std::unique_lock<std::mutex> lock(speaker->mutex);
  speaker->changed.wait_for(lock, kFinishWait, [speaker] { return !speaker->waiting && !speaker->speaking; });
}

}  // namespace platform::backends::sdl
