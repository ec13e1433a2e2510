// Speech on the desktop against a stand-in speech-dispatcher: what the backend hands over
// reaches the service as the texts and languages given, and a missing, stalled or dead
// service costs the caller nothing but one line on stderr. The speech thread is one a
// process and never ends, so each case runs in a process of its own, started afresh, however
// the test program is run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/port/backend.h"
#include "tests/support/fake_speech_service.h"
#include "tests/support/stderr_capture.h"

namespace {

using std::chrono::milliseconds;
using test_support::FakeSpeechService;
using test_support::SaidText;

constexpr milliseconds kPatience{5000};

bool Has(const std::vector<SaidText>& said, const SaidText& text) {
  for (const SaidText& s : said) {
    if (s == text) return true;
  }
  return false;
}

int CountLines(const std::string& text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

// Runs `scenario` in a child process that runs this test alone from the start, so that it
// finds speech as a new program does; the child's failures fail the test.
void InOwnProcess(void (*scenario)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        scenario();
        std::fflush(nullptr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

void TextsReachTheServiceWithTheirLanguageEachInterruptingTheLast() {
  const FakeSpeechService service;
  ::setenv("SPEECHD_ADDRESS", service.Address().c_str(), 1);
  const std::vector<SaidText> texts{{"*** MENU ***. Game, 1 of 4.", "en"},
                                    {"Нажмите любую клавишу для выхода в меню", "ru"},
                                    {"line one\n.line two begins with a dot\n", "ru"},
                                    {".", "en"},
                                    {"Ж", "ru"},
                                    {"Exit, 4 of 4", "en"}};
  for (const SaidText& text : texts) {
    platform::backends::Speak(text.text, text.language);
    ASSERT_TRUE(service.WaitFor([&text](const std::vector<SaidText>& said) { return Has(said, text); }, kPatience))
        << text.text;
  }
  EXPECT_EQ(service.Said(), texts);
  EXPECT_EQ(service.Connections(), 1) << "one connection for every text";
  // Each text is preceded by a cancel of the one before; a single character goes as one, to
  // be said by its name.
  int cancels = 0;
  int speaks = 0;
  int characters = 0;
  for (const std::string& command : service.Commands()) {
    if (command.rfind("CANCEL", 0) == 0 || command.rfind("cancel", 0) == 0) ++cancels;
    const bool speak = command == "SPEAK" || command == "speak";
    const bool character = command.rfind("CHAR ", 0) == 0 || command.rfind("char ", 0) == 0;
    speaks += speak ? 1 : 0;
    characters += character ? 1 : 0;
    if (speak || character) {
      EXPECT_EQ(cancels, speaks + characters) << "a text sent without cancelling the one before";
    }
  }
  EXPECT_EQ(speaks, 4);
  EXPECT_EQ(characters, 2);
}

// A text said after the others goes out behind them with no cancel before it, so the one
// still being said (the victory) is heard whole; an interrupting text cancels again.
void ATextSaidAfterTheOthersCancelsNothing() {
  const FakeSpeechService service;
  ::setenv("SPEECHD_ADDRESS", service.Address().c_str(), 1);
  using platform::backends::SpeechTurn;
  platform::backends::Speak("You are win! You made 44 steps.", "en", SpeechTurn::Interrupt);
  platform::backends::Speak("Please, enter your name : K", "en", SpeechTurn::After);
  platform::backends::Speak("MENU. Game, 1 of 4.", "en", SpeechTurn::After);
  ASSERT_TRUE(service.WaitFor([](const std::vector<SaidText>& said) { return said.size() == 3; }, kPatience));
  platform::backends::Speak("e", "en", SpeechTurn::Interrupt);
  ASSERT_TRUE(service.WaitFor([](const std::vector<SaidText>& said) { return said.size() == 4; }, kPatience));
  // Each text's sending command, with whether a cancel came since the one before.
  std::vector<std::string> sent;
  bool cancelled = false;
  for (const std::string& command : service.Commands()) {
    if (command.rfind("CANCEL", 0) == 0 || command.rfind("cancel", 0) == 0) cancelled = true;
    const bool speak = command == "SPEAK" || command == "speak";
    const bool character = command.rfind("CHAR ", 0) == 0 || command.rfind("char ", 0) == 0;
    if (speak || character) {
      sent.push_back((cancelled ? "cancel, " : "") + std::string(speak ? "speak" : "char"));
      cancelled = false;
    }
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"cancel, speak", "speak", "speak", "cancel, char"}));
  EXPECT_EQ(service.Said().at(1).text, "Please, enter your name : K");
}

void AMissingServiceIsReportedOnceAndTheTextsGoNowhere() {
  const FakeSpeechService elsewhere;
  const std::string address = elsewhere.Address() + ".missing";
  ::setenv("SPEECHD_ADDRESS", address.c_str(), 1);
  test_support::StderrCapture capture;
  for (int i = 0; i < 100; ++i) platform::backends::Speak("Number steps " + std::to_string(i), "en");
  // The connection fails on the thread of speech; its report comes a moment later, and the
  // texts after it are dropped without another.
  std::this_thread::sleep_for(milliseconds(1000));
  for (int i = 0; i < 10; ++i) platform::backends::Speak("again", "en");
  std::this_thread::sleep_for(milliseconds(100));
  const std::string text = capture.Text();
  EXPECT_EQ(CountLines(text), 1) << text;
  EXPECT_NE(text.find("fifteen: speech: cannot reach speech-dispatcher"), std::string::npos) << text;
  EXPECT_EQ(elsewhere.Connections(), 0);
}

void AStalledServiceIsReportedOnceAndNeverHoldsTheCaller() {
  const FakeSpeechService stalled(FakeSpeechService::Mode::Stalled);
  ::setenv("SPEECHD_ADDRESS", stalled.Address().c_str(), 1);
  test_support::StderrCapture capture;
  platform::backends::Speak("first", "en");
  ASSERT_TRUE(stalled.WaitFor([&stalled](const std::vector<SaidText>&) { return stalled.Connections() == 1; }, kPatience));
  // Every call returns while the thread of speech hangs on the service.
  for (int i = 0; i < 1000; ++i) platform::backends::Speak("Number steps " + std::to_string(i), "en");
  std::this_thread::sleep_for(milliseconds(2500));
  for (int i = 0; i < 10; ++i) platform::backends::Speak("later", "en");
  const std::string text = capture.Text();
  EXPECT_EQ(CountLines(text), 1) << text;
  EXPECT_NE(text.find("fifteen: speech: speech-dispatcher does not answer"), std::string::npos) << text;
  EXPECT_TRUE(stalled.Said().empty());
}

void AServiceThatDiesIsReportedOnceAndKillsNothing() {
  auto service = std::make_unique<FakeSpeechService>();
  ::setenv("SPEECHD_ADDRESS", service->Address().c_str(), 1);
  platform::backends::Speak("before", "en");
  ASSERT_TRUE(service->WaitFor([](const std::vector<SaidText>& said) { return !said.empty(); }, kPatience));
  service.reset();
  test_support::StderrCapture capture;
  // Writes to the closed socket fail there, with no signal that would end the program.
  for (int i = 0; i < 20; ++i) {
    platform::backends::Speak("after " + std::to_string(i), "en");
    std::this_thread::sleep_for(milliseconds(20));
  }
  std::this_thread::sleep_for(milliseconds(200));
  const std::string text = capture.Text();
  EXPECT_EQ(CountLines(text), 1) << text;
  EXPECT_NE(text.find("fifteen: speech: "), std::string::npos) << text;
}

TEST(SpeechTest, TextsReachTheServiceWithTheirLanguageEachInterruptingTheLast) {
  InOwnProcess(TextsReachTheServiceWithTheirLanguageEachInterruptingTheLast);
}

TEST(SpeechTest, ATextSaidAfterTheOthersCancelsNothing) { InOwnProcess(ATextSaidAfterTheOthersCancelsNothing); }

TEST(SpeechTest, AMissingServiceIsReportedOnceAndTheTextsGoNowhere) {
  InOwnProcess(AMissingServiceIsReportedOnceAndTheTextsGoNowhere);
}

TEST(SpeechTest, AStalledServiceIsReportedOnceAndNeverHoldsTheCaller) {
  InOwnProcess(AStalledServiceIsReportedOnceAndNeverHoldsTheCaller);
}

TEST(SpeechTest, AServiceThatDiesIsReportedOnceAndKillsNothing) {
  InOwnProcess(AServiceThatDiesIsReportedOnceAndKillsNothing);
}

}  // namespace
