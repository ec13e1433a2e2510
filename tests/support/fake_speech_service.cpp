// The stand-in speech service: one thread, poll() over the listening socket and its clients.
#include "tests/support/fake_speech_service.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace test_support {

// Runs a small speech server on its own thread, so tests can check what a client asked to have
// said. The constructor opens the socket and starts Serve, which accepts connections, cuts the
// incoming bytes into lines and passes each to Answer. Answer keeps a per-connection state, since
// a line is either a command or part of a message's text, and records the results. The recorded
// texts, commands and connection count are shared with the test's thread under mutex_, while the
// Client records belong to the serving thread alone. The destructor stops the thread through a
// pipe before it closes anything.
struct FakeSpeechService::Client {
  int fd = -1;
  std::string input;
  std::string language = "en";
  bool receivingText = false;
  std::string text;
  int lines = 0;
  int messages = 0;
  // Asked to be told when a message begins and ends (SET SELF NOTIFICATION ... on), as a
  // browser does: each message is then told to have begun and ended at once.
  bool notified = false;
};

namespace {

// `word` must be in capitals, as only the line's letters are raised: "speak" matches "SPEAK", but
// "SPEAKER" does not, because neither the end nor a blank follows the word.
bool StartsWithWord(const std::string& line, const char* word) {
  const std::size_t length = std::strlen(word);
  if (line.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
  }
  return line.size() == length || line[length] == ' ';
}

// send may take only part of the text, so the rest is offered again. MSG_NOSIGNAL keeps a client
// that has hung up from killing the test process with SIGPIPE; the reply is then dropped.
void Write(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

FakeSpeechService::FakeSpeechService(Mode mode) : mode_(mode) {
  std::string pattern = (std::filesystem::temp_directory_path() / "fifteen-speech.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  folder_ = pattern;
  socketPath_ = folder_ + "/speechd.sock";
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed and one byte is held back, so the path stays null-terminated.
  std::strncpy(address.sun_path, socketPath_.c_str(), sizeof address.sun_path - 1);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 8) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    throw std::runtime_error("the fake speech service cannot listen");
  }
  // Started last, because Serve uses the listener and the pipe without checking them. The socket
  // already listens by then, so a client can connect as soon as the constructor returns.
  thread_ = std::thread([this] { Serve(); });
}

FakeSpeechService::~FakeSpeechService() {
  const char stop = 1;
  // Serve waits in poll without a timeout, and this byte is what wakes it to leave. If it cannot
  // be written, join would wait forever, hence the abort.
  if (::write(stopPipe_[1], &stop, 1) != 1) std::abort();
  // The thread must be finished before its descriptors are closed below.
  thread_.join();
  ::close(listener_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// Returns a copy made under the lock, so the caller can go through it while the serving thread
// adds more.
std::vector<SaidText> FakeSpeechService::Said() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return said_;
}

std::vector<std::string> FakeSpeechService::Commands() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

int FakeSpeechService::Connections() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

bool FakeSpeechService::WaitFor(const std::function<bool(const std::vector<SaidText>&)>& done,
                                std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tested before the deadline, so `done` runs at least once even with a zero timeout, and once
    // more after the last sleep. It gets a copy and runs without the lock held.
    if (done(Said())) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void FakeSpeechService::Answer(Client& client, const std::string& line) {
  if (client.receivingText) {
    if (line == ".") {
      client.receivingText = false;
      {
        // Recorded before the reply goes out, so a client that has its 225 finds the text in
        // Said(). The lock ends with this block and is not held while sending.
        const std::lock_guard<std::mutex> lock(mutex_);
        said_.push_back({client.text, client.language});
      }
      ++client.messages;
      Write(client.fd, "225-" + std::to_string(client.messages) + "\r\n225 OK MESSAGE QUEUED\r\n");
      if (client.notified) {
        Write(client.fd, "701-" + std::to_string(client.messages) + "\r\n701-1\r\n701 BEGIN\r\n");
        Write(client.fd, "702-" + std::to_string(client.messages) + "\r\n702-1\r\n702 END\r\n");
      }
      return;
    }
    // A line of the text that begins with a dot comes with a second dot before it.
    const std::string unescaped = line.rfind("..", 0) == 0 ? line.substr(1) : line;
    // The line count decides on the newline, not whether the text is empty, so a blank first line
    // is kept: "" and then "a" give "\na".
    client.text += (client.lines == 0 ? "" : "\n") + unescaped;
    ++client.lines;
    return;
  }
  {
    // Only lines outside a message's text get here, because the branch above returns for the
    // others.
    const std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(line);
  }
  if (StartsWithWord(line, "SPEAK")) {
    client.receivingText = true;
    client.text.clear();
    client.lines = 0;
    Write(client.fd, "230 OK RECEIVING DATA\r\n");
  } else if (StartsWithWord(line, "SET") && line.size() > 4) {
    const std::string upper = [&line] {
      std::string u = line;
      for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return u;
    }();
    const std::size_t at = upper.find(" LANGUAGE ");
    // The search runs on the capitals but the value is cut from the line as sent, so its case is
    // kept. In "SET SELF LANGUAGE ru" the match is at 8, and the 10 characters of " LANGUAGE "
    // lead to "ru" at 18.
    if (at != std::string::npos) client.language = line.substr(at + 10);
    if (upper.find(" NOTIFICATION ") != std::string::npos && upper.ends_with(" ON")) client.notified = true;
    Write(client.fd, "200 OK\r\n");
  } else if (StartsWithWord(line, "CHAR") && line.size() > 5) {
    // One character said by its name; a blank comes as the word "space".
    const std::string character = line.substr(5) == "space" ? " " : line.substr(5);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      said_.push_back({character, client.language});
    }
    ++client.messages;
    Write(client.fd, "225-" + std::to_string(client.messages) + "\r\n225 OK MESSAGE QUEUED\r\n");
  } else if (StartsWithWord(line, "LIST")) {
    // One output module with one English voice, as a browser asks for before it speaks.
    std::string upper = line;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find("OUTPUT_MODULES") != std::string::npos) {
      Write(client.fd, "250-stand-in\r\n250 OK MODULE LIST SENT\r\n");
    } else if (upper.find("SYNTHESIS_VOICES") != std::string::npos) {
      Write(client.fd, "249-stand-in\ten\tnone\r\n249 OK VOICE LIST SENT\r\n");
    } else {
      Write(client.fd, "200 OK\r\n");
    }
  } else if (StartsWithWord(line, "QUIT")) {
    Write(client.fd, "231 HAPPY HACKING\r\n");
  } else {
    Write(client.fd, "200 OK\r\n");
  }
}

void FakeSpeechService::Serve() {
  std::vector<std::unique_ptr<Client>> clients;
  for (;;) {
    // Rebuilt each round: entry 0 is the stop pipe, entry 1 the listener, and entry i from 2 on
    // belongs to clients[i - 2].
    std::vector<pollfd> watched{{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    // A stalled service reads nothing either.
    if (mode_ == Mode::Answering) {
      for (const auto& client : clients) watched.push_back({client->fd, POLLIN, 0});
    }
    // A failed poll, such as one interrupted by a signal, leaves nothing to read in `watched`, so
    // the round starts again.
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents != 0) break;
    if ((watched[1].revents & POLLIN) != 0) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        auto client = std::make_unique<Client>();
        client->fd = fd;
        // Added at the end and after `watched` was filled, so the indices below still match; the
        // new client is first polled in the next round.
        clients.push_back(std::move(client));
        const std::lock_guard<std::mutex> lock(mutex_);
        ++connections_;
      }
    }
    for (std::size_t i = 2; i < watched.size(); ++i) {
      if (watched[i].revents == 0) continue;
      Client& client = *clients[i - 2];
      char buffer[4096];
      const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
      if (n <= 0) {
        ::close(client.fd);
        // Only marked here. Erasing it inside the loop would shift the later clients away from
        // their entries in `watched`.
        client.fd = -1;
        continue;
      }
      client.input.append(buffer, static_cast<std::size_t>(n));
      // A read may end in the middle of a line or bring several. From "SPEAK\r\nhel" the line
      // "SPEAK" is answered, 7 bytes are erased, and "hel" waits for the next read.
      for (std::size_t end = client.input.find("\r\n"); end != std::string::npos; end = client.input.find("\r\n")) {
        const std::string line = client.input.substr(0, end);
        client.input.erase(0, end + 2);
        Answer(client, line);
      }
    }
    std::erase_if(clients, [](const std::unique_ptr<Client>& client) { return client->fd < 0; });
  }
  for (const auto& client : clients) ::close(client->fd);
}

}  // namespace test_support
