// A player who cannot see the screen: it starts the game with --speak against a stand-in
// speech service and plays from what it hears alone. In "win" it reads the board with F1,
// solves it, types the slides and an arrow during the victory banner, hears the victory and
// its count whole and the name prompt with the arrow's letter, types the rest of a name, hears
// it saved and among the best players. In "stalled" and "missing" the service never answers or is not
// there: it types a round of every screen blind and the game must reach its end, every key
// taken, with one line about speech on stderr.
// Usage: listening_player GAME PLAY_FOLDER OUTPUT_FOLDER win|stalled|missing
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_speech_service.h"

namespace {

using test_support::FakeSpeechService;
using test_support::SaidText;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(20);

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "FAIL: " << why << "\n";
  std::exit(1);
}

std::string Run(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

pid_t StartGame(const std::string& game, const std::string& folder, const std::string& output,
                const std::string& address) {
  const pid_t pid = ::fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) _exit(126);
    const int out = ::open((output + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((output + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::setenv("SPEECHD_ADDRESS", address.c_str(), 1);
    ::unsetenv("FIFTEEN_STOP_BOX");
    ::execl(game.c_str(), game.c_str(), "--speak", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

std::string FindWindow(pid_t game) {
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    std::string window = Run("xdotool search --onlyvisible --name '^Fifteen$' 2>/dev/null | head -n 1");
    window.erase(std::remove(window.begin(), window.end(), '\n'), window.end());
    if (!window.empty()) return window;
    int status = 0;
    if (::waitpid(game, &status, WNOHANG) == game) Fail("the game ended before its window appeared");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Fail("no window named Fifteen appeared");
}

class Player {
 public:
  Player(const FakeSpeechService& service, std::string window) : service_(service), window_(std::move(window)) {}

  void Keys(const std::string& names) const {
    if (std::system(("xdotool key --window " + window_ + " --delay 30 " + names + " 2>/dev/null").c_str()) != 0) {
      // A key that ends the program takes the window with it; the exit code judges.
      if (std::system(("xdotool keyup " + names + " 2>/dev/null").c_str()) != 0) return;
    }
  }

  // Whether the service was told to cancel between sending the text heard `earlier` (an index
  // into what was said) and the next.
  bool CancelledAfter(std::size_t earlier) const {
    std::size_t sent = 0;
    for (const std::string& command : service_.Commands()) {
      const bool sending = command == "SPEAK" || command == "speak" || command.rfind("CHAR ", 0) == 0;
      if (sending) {
        if (sent == earlier + 1) return false;
        ++sent;
      } else if (sent == earlier + 1 && (command.rfind("CANCEL", 0) == 0 || command.rfind("cancel", 0) == 0)) {
        return true;
      }
    }
    return false;
  }

  // The index of the text last heard in what was said.
  std::size_t LastHeard() const { return heard_ - 1; }

  // The groups of the first text said after those already heard that matches `pattern`
  // whole (the whole text first); what comes before it is passed over.
  std::vector<std::string> Hear(const std::string& pattern) {
    const std::regex wanted(pattern);
    const auto deadline = Clock::now() + kPatience;
    for (;;) {
      const std::vector<SaidText> said = service_.Said();
      for (; heard_ < said.size(); ++heard_) {
        last_ = said[heard_].text;
        std::smatch match;
        if (std::regex_match(last_, match, wanted)) {
          ++heard_;
          return {match.begin(), match.end()};
        }
      }
      if (Clock::now() > deadline) Fail("never heard /" + pattern + "/; last heard: \"" + last_ + "\"");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  const FakeSpeechService& service_;
  std::string window_;
  std::size_t heard_ = 0;
  std::string last_;
};

// ---- The solver: iterative deepening A* with the Manhattan distance, over the empty cell's
// moves.

using Board = std::array<int, 16>;  // tiles by cell, 0 the empty cell
constexpr std::array<int, 4> kStep{-4, 4, -1, 1};  // up, down, left, right
constexpr std::array<const char*, 4> kArrow{"Up", "Down", "Left", "Right"};

int Distance(const Board& board) {
  int sum = 0;
  for (int cell = 0; cell < 16; ++cell) {
    const int tile = board[static_cast<std::size_t>(cell)];
    if (tile == 0) continue;
    sum += std::abs(cell / 4 - (tile - 1) / 4) + std::abs(cell % 4 - (tile - 1) % 4);
  }
  return sum;
}

bool CanStep(int blank, int direction) {
  switch (direction) {
    case 0: return blank >= 4;
    case 1: return blank < 12;
    case 2: return blank % 4 > 0;
    default: return blank % 4 < 3;
  }
}

int Search(Board& board, int blank, int cost, int bound, int last, std::vector<int>& path) {
  const int h = Distance(board);
  if (cost + h > bound) return cost + h;
  if (h == 0) return -1;
  int lowest = 1 << 30;
  for (int d = 0; d < 4; ++d) {
    if (!CanStep(blank, d) || (last >= 0 && (d ^ 1) == last)) continue;
    const int to = blank + kStep[static_cast<std::size_t>(d)];
    std::swap(board[static_cast<std::size_t>(blank)], board[static_cast<std::size_t>(to)]);
    path.push_back(d);
    const int found = Search(board, to, cost + 1, bound, d, path);
    if (found < 0) return -1;
    path.pop_back();
    std::swap(board[static_cast<std::size_t>(blank)], board[static_cast<std::size_t>(to)]);
    lowest = std::min(lowest, found);
  }
  return lowest;
}

std::vector<int> Solve(Board board) {
  const int blank = static_cast<int>(std::find(board.begin(), board.end(), 0) - board.begin());
  std::vector<int> path;
  for (int bound = Distance(board); bound < 100;) {
    const int found = Search(board, blank, 0, bound, -1, path);
    if (found < 0) return path;
    bound = found;
  }
  Fail("no solution within 100 moves");
}

// "Row 1: 1, 2, 3, 4. Row 2: ..." into the board, "empty" as 0.
Board ReadBoard(const std::string& text) {
  Board board{};
  const std::regex row("Row ([1-4]): (\\w+), (\\w+), (\\w+), (\\w+)\\.");
  int rows = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) {
    const int r = std::stoi((*it)[1]) - 1;
    for (int c = 0; c < 4; ++c) {
      const std::string tile = (*it)[static_cast<std::size_t>(c + 2)];
      board[static_cast<std::size_t>(r * 4 + c)] = tile == "empty" ? 0 : std::stoi(tile);
    }
    ++rows;
  }
  if (rows != 4) Fail("the board was not heard whole: " + text);
  return board;
}

void Win(Player& player) {
  player.Hear(R"(MENU\. Game, 1 of 4\. F1 reads the whole screen\.)");
  player.Keys("Return");
  player.Hear(R"(Number steps 0\. Cursor: .*)");
  player.Keys("F1");
  const std::vector<std::string> whole = player.Hear(R"(Number steps 0\. Cursor: (\w+), row (\d), column (\d)\. (Row 1: .*))");
  const Board board = ReadBoard(whole[4]);
  const int cursor = (std::stoi(whole[2]) - 1) * 4 + std::stoi(whole[3]) - 1;
  if (board[static_cast<std::size_t>(cursor)] != 0) Fail("the cursor should start on the empty cell");
  const std::vector<int> moves = Solve(board);
  std::cout << "heard the board, solving it in " << moves.size() << " slides\n";
  // The cursor stands on the empty cell: an arrow puts it on the tile beside, Space slides
  // that tile in, and the cursor is on the empty cell again.
  // The last slide wins; the Left pressed at once lands during the victory banner: its first
  // byte ends the victory screen, its second ("K") is the name's first letter.
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const bool last = i + 1 == moves.size();
    player.Keys(std::string(kArrow[static_cast<std::size_t>(moves[i])]) + " space" + (last ? " Left" : ""));
    player.Hear(R"(\d+ slid \w+ to row \d, column \d\. Number steps )" + std::to_string(i + 1) +
                R"(\. Cursor: empty, row \d, column \d\.)");
  }
  const std::vector<std::string> won = player.Hear(R"(You are win! You made (\d+) steps\.)");
  if (std::stoul(won[1]) != moves.size()) Fail("heard a count of " + std::string(won[1]));
  const std::size_t victory = player.LastHeard();
  player.Hear("Please, enter your name : K");
  if (player.LastHeard() != victory + 1 || player.CancelledAfter(victory)) {
    Fail("the victory's words were cut off before the name prompt");
  }
  player.Keys("E a r");
  player.Hear("E");
  player.Hear("a");
  player.Hear("r");
  player.Keys("F1");
  player.Hear("Please, enter your name : KEar");
  player.Keys("Return");
  player.Hear("Saved: KEar, place 1.");
  player.Hear(R"(MENU\. Game, 1 of 4\.)");
  player.Keys("Down Return");
  player.Hear("Best players are: 1 KEar " + std::to_string(moves.size()) + R"(\. .*)");
  player.Keys("Return");
  player.Hear(R"(MENU\. Game, 1 of 4\.)");
  player.Keys("Up Return");
}

// A round of every screen, typed blind: into a game and out through the pause box, the best
// players, a rules page and the closing prompt, then Exit. A key lost anywhere leaves the
// game short of its end.
void PlayBlind(Player& player) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  player.Keys("Return Left Up F1 space Escape Down Return");
  // Long enough for a stalled service to be reported.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  player.Keys("Down Return F1 Return Down Down Return Escape Return Up Return");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) Fail("usage: listening_player GAME PLAY_FOLDER OUTPUT_FOLDER win|stalled|missing");
  const std::string game = argv[1];
  const std::string folder = argv[2];
  const std::string output = argv[3];
  const std::string mode = argv[4];
  const FakeSpeechService service(mode == "stalled" ? FakeSpeechService::Mode::Stalled : FakeSpeechService::Mode::Answering);
  const std::string address = mode == "missing" ? service.Address() + ".missing" : service.Address();
  const pid_t pid = StartGame(game, folder, output, address);
  Player player(service, FindWindow(pid));
  if (mode == "win") {
    Win(player);
  } else {
    PlayBlind(player);
  }
  // The game must end on its own, within the patience.
  const auto deadline = Clock::now() + kPatience;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      Fail("the game did not reach its end: a key was lost");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("the game ended with status " + std::to_string(status));
  std::ifstream errors(output + "/stderr");
  std::stringstream text;
  text << errors.rdbuf();
  const std::string err = text.str();
  const long lines = std::count(err.begin(), err.end(), '\n');
  if (mode == "win" && !err.empty()) Fail("stderr: " + err);
  if (mode == "stalled" && (lines != 1 || err.find("speech-dispatcher does not answer") == std::string::npos)) {
    Fail("want one line about the stalled service on stderr, got: " + err);
  }
  if (mode == "missing" && (lines != 1 || err.find("cannot reach speech-dispatcher") == std::string::npos)) {
    Fail("want one line about the missing service on stderr, got: " + err);
  }
  std::cout << "heard " << service.Said().size() << " texts\n";
  return 0;
}
