// The command line: what each argument list does, and that a refused one names the argument.
#include "shell/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace shell {
namespace {

// Feeds argument lists straight to ReadOptions, without running the program, and checks what comes
// back: nothing when the game is to run, or an end that carries the exit code and the text for
// each output stream. A table of cases covers the order of options and the refusals; two more
// tests look at the help text and the speak flag. Each call gets a fresh Options, so no flag
// carries over from one list to the next.
struct Case {
  std::vector<std::string_view> arguments;
  std::optional<int> exitCode;  // nothing: the game runs
  std::string_view outStart;
  std::string_view errStart;
};

TEST(OptionsTest, EachArgumentListRunsTheGameOrEndsAsItShould) {
  const Case cases[] = {
      {{}, std::nullopt, "", ""},
      {{"--help"}, 0, "Usage: fifteen [--help] [--version] [--speak]\n", ""},
      {{"--version"}, 0, "fifteen " FIFTEEN_VERSION "\n", ""},
      // In order: the first option that ends the program ends it.
      {{"--version", "--help"}, 0, "fifteen ", ""},
      {{"--help", "--bogus"}, 0, "Usage: ", ""},
      {{"--bogus", "--help"}, 64, "", "fifteen: unknown argument '--bogus'\nUsage: fifteen ["},
      {{"-h"}, 64, "", "fifteen: unknown argument '-h'\n"},
      {{"--HELP"}, 64, "", "fifteen: unknown argument '--HELP'\n"},
      {{"--help=yes"}, 64, "", "fifteen: unknown argument '--help=yes'\n"},
      {{"rezult.dat"}, 64, "", "fifteen: unknown argument 'rezult.dat'\n"},
      {{""}, 64, "", "fifteen: unknown argument ''\n"},
      {{"--speak"}, std::nullopt, "", ""},
      {{"--speak", "--bogus"}, 64, "", "fifteen: unknown argument '--bogus'\n"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets keep an empty argument visible: one empty argument shows as [], while an empty
    // list shows nothing.
    for (const std::string_view argument : c.arguments) shown += " [" + std::string(argument) + "]";
    SCOPED_TRACE("arguments:" + shown);
    Options options;
    const std::optional<OptionsEnd> end = ReadOptions(c.arguments, options);
    // Has to be an ASSERT: if the two disagreed, one of the dereferences below would read an empty
    // optional.
    ASSERT_EQ(end.has_value(), c.exitCode.has_value());
    if (!end) continue;
    EXPECT_EQ(end->exitCode, *c.exitCode);
    // An empty expected start matches any text, so it is the emptiness checks below that catch
    // output on the wrong stream.
    EXPECT_TRUE(end->out.starts_with(c.outStart)) << end->out;
    EXPECT_TRUE(end->err.starts_with(c.errStart)) << end->err;
    // Help and version go to standard output only, a refusal to standard error only.
    EXPECT_EQ(end->out.empty(), *c.exitCode != 0);
    EXPECT_EQ(end->err.empty(), *c.exitCode == 0);
  }
}

TEST(OptionsTest, HelpListsEveryOptionAndPointsToTheManualPage) {
  Options options;
  const std::vector<std::string_view> arguments = {"--help"};
  const std::optional<OptionsEnd> end = ReadOptions(arguments, options);
  ASSERT_TRUE(end);
  // The newlines on both sides pin the whole line, so a changed indent or an added word fails.
  EXPECT_NE(end->out.find("\n  --help     show this help and end\n"), std::string::npos) << end->out;
  EXPECT_NE(end->out.find("\n  --version  show the version and end\n"), std::string::npos) << end->out;
  EXPECT_NE(end->out.find("man 6 fifteen"), std::string::npos) << end->out;
  EXPECT_NE(end->out.find("\n  --speak    say every screen"), std::string::npos) << end->out;
}

TEST(OptionsTest, SpeakTurnsSpeechOn) {
  // The pass without the argument shows that speech stays off unless it is asked for.
  for (const bool given : {false, true}) {
    Options options;
    std::vector<std::string_view> arguments;
    if (given) arguments.push_back("--speak");
    EXPECT_FALSE(ReadOptions(arguments, options).has_value());
    EXPECT_EQ(options.speak, given);
  }
}

}  // namespace
}  // namespace shell
