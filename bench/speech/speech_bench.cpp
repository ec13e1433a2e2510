// What a text handed to the desktop's speech costs the game thread, with the stand-in speech
// service answering, stalled (it takes the connection and never answers) and missing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/port/backend.h"
#include "tests/support/fake_speech_service.h"

namespace {

using test_support::FakeSpeechService;

// One service for the whole run: the speech thread connects once, to the first one it meets.
FakeSpeechService& Service() {
  static FakeSpeechService* const service = [] {
    const char* mode = std::getenv("FIFTEEN_BENCH_SPEECH");
    const std::string wanted = mode != nullptr ? mode : "answering";
    auto* made = new FakeSpeechService(wanted == "stalled" ? FakeSpeechService::Mode::Stalled
                                                           : FakeSpeechService::Mode::Answering);
    const std::string address = wanted == "missing" ? made->Address() + ".missing" : made->Address();
    ::setenv("SPEECHD_ADDRESS", address.c_str(), 1);
    return made;
  }();
  return *service;
}

void BM_Speak(benchmark::State& state) {
  Service();
  const std::string text = "15 slid left to row 4, column 3. Number steps 12.";
  for (auto _ : state) platform::backends::Speak(text, "en");
}
BENCHMARK(BM_Speak);

}  // namespace
