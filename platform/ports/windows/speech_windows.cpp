// Speech on Windows, beside the window: what the backend's Speak hands over goes to the
// system's own speech (SAPI) from a thread of its own, so the game never waits for it. An
// interrupting text purges the one still being said and those waiting; one to be said after
// them joins them. Speech that cannot start is reported once on stderr, and the game plays on.
#include <windows.h>
#include <sapi.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/port/backend.h"
#include "platform/ports/desktop/speech.h"

namespace {

// How long the end of the program waits for a last text to reach the voice.
constexpr auto kFinishWait = std::chrono::milliseconds(1000);
// Texts to be said after the others that may wait at once; more are dropped.
constexpr std::size_t kMostWaiting = 8;

struct Text {
  std::wstring wide;
  bool interrupts = true;
};

struct Speaker {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Text> waiting;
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
    speaker.waiting.clear();
    speaker.changed.notify_all();
    return;
  }
  for (;;) {
    speaker.changed.wait(lock, [&speaker] { return !speaker.waiting.empty(); });
    const Text text = std::move(speaker.waiting.front());
    speaker.waiting.erase(speaker.waiting.begin());
    speaker.speaking = true;
    lock.unlock();
    const DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML | (text.interrupts ? SPF_PURGEBEFORESPEAK : 0);
    voice->Speak(text.wide.c_str(), flags, nullptr);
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

void Speak(std::string_view text, std::string_view /*language*/, SpeechTurn turn) {
  Speaker& speaker = *TheSpeaker(true);
  const std::lock_guard<std::mutex> lock(speaker.mutex);
  if (speaker.failed) return;
  const bool interrupts = turn == SpeechTurn::Interrupt;
  if (interrupts) {
    speaker.waiting.clear();
  } else if (speaker.waiting.size() >= kMostWaiting) {
    return;
  }
  speaker.waiting.push_back(Text{Wide(text), interrupts});
  speaker.changed.notify_all();
}

}  // namespace platform::backends

namespace platform::backends::sdl {

void FinishSpeech() {
  Speaker* speaker = TheSpeaker(false);
  if (speaker == nullptr) return;
  std::unique_lock<std::mutex> lock(speaker->mutex);
  speaker->changed.wait_for(lock, kFinishWait, [speaker] { return speaker->waiting.empty() && !speaker->speaking; });
}

}  // namespace platform::backends::sdl
