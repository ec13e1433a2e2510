// The stand-in speech service as a program of its own, for the browser tests: it prints the
// value of SPEECHD_ADDRESS that reaches it, then each text it is given to say as one line of
// JSON ({"text": ..., "language": ...}), until its standard input ends.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_speech_service.h"

namespace {

std::string Json(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

int main() {
  const test_support::FakeSpeechService service;
  std::printf("%s\n", service.Address().c_str());
  std::fflush(stdout);
  // Standard input ends when the test is done with the service, or has died.
  std::atomic<bool> inputEnded = false;
  std::thread watcher([&inputEnded] {
    char byte = 0;
    while (::read(0, &byte, 1) > 0) {
    }
    inputEnded = true;
  });
  std::size_t printed = 0;
  while (!inputEnded) {
    const std::vector<test_support::SaidText> said = service.Said();
    for (; printed < said.size(); ++printed) {
      std::printf("{\"text\": %s, \"language\": %s}\n", Json(said[printed].text).c_str(),
                  Json(said[printed].language).c_str());
    }
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  watcher.join();
  return 0;
}
