// A stand-in for speech-dispatcher: its own protocol (SSIP) on a unix socket of a fresh
// folder, which the client library is pointed at with SPEECHD_ADDRESS. It keeps every text
// and every single character it is given to say, with the language set for it; or, stalled,
// it takes connections and never answers.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct SaidText {
  std::string text;
  std::string language;
  bool operator==(const SaidText&) const = default;
};

class FakeSpeechService {
 public:
  enum class Mode { Answering, Stalled };

  explicit FakeSpeechService(Mode mode = Mode::Answering);
  ~FakeSpeechService();
  FakeSpeechService(const FakeSpeechService&) = delete;
  FakeSpeechService& operator=(const FakeSpeechService&) = delete;

  // The value of SPEECHD_ADDRESS that reaches this service.
  std::string Address() const { return "unix_socket:" + socketPath_; }
  // What has been said so far, in order.
  std::vector<SaidText> Said() const;
  // Every command line received, in order (the texts' own lines left out).
  std::vector<std::string> Commands() const;
  int Connections() const;
  // Waits until `done` holds for what has been said, up to `timeout`; whether it came to hold.
  bool WaitFor(const std::function<bool(const std::vector<SaidText>&)>& done, std::chrono::milliseconds timeout) const;

 private:
  struct Client;
  void Serve();
  void Answer(Client& client, const std::string& line);

  Mode mode_;
  std::string folder_;
  std::string socketPath_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  mutable std::mutex mutex_;
  std::vector<SaidText> said_;
  std::vector<std::string> commands_;
  int connections_ = 0;
  std::thread thread_;
};

}  // namespace test_support
