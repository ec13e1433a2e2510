// Lines far longer than any buffer: the line rules hold wherever a CR, its LF or a Ctrl-Z
// falls against the edges of the pieces the file is read in.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/text_file.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"

namespace {

// The lines of `data` by the DOS rules, each cut to `maxChars`, read plainly.
std::vector<std::string> ReferenceLines(const std::string& data, std::size_t maxChars) {
  const std::size_t end = std::min(data.find('\x1a'), data.size());
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < end) {
    std::string line;
    while (i < end && data[i] != '\r' && line.size() < maxChars) line.push_back(data[i++]);
    while (i < end && data[i] != '\r') ++i;
    if (i < end && ++i < end && data[i] == '\n') ++i;
    lines.push_back(std::move(line));
  }
  return lines;
}

struct Mark {
  std::size_t at;
  char byte;
};

struct LongCase {
  const char* label;
  std::size_t size;
  std::vector<Mark> marks;  // placed over a file of 'a'
};

void PrintTo(const LongCase& c, std::ostream* out) { *out << c.label; }

class LongLinesTest : public test_support::PlatformTest, public ::testing::WithParamInterface<LongCase> {
 protected:
  test_support::PlayFolder folder_;
};

TEST_P(LongLinesTest, ReadsAsTheLineRulesSay) {
  std::string data(GetParam().size, 'a');
  for (const Mark& m : GetParam().marks) data[m.at] = m.byte;
  folder_.WriteFile("pravila.dat", data);
  for (const std::size_t maxChars : {std::size_t{10}, std::size_t{255}}) {
    TextFile file("pravila.dat");
    file.Reset();
    std::vector<std::string> lines;
    while (!file.Eof() && lines.size() <= data.size()) {
      lines.push_back(file.ReadLineChars(maxChars));
      file.SkipLine();
    }
    file.Close();
    EXPECT_EQ(lines, ReferenceLines(data, maxChars)) << "at most " << maxChars << " characters";
  }
}

// Reads come in pieces of 4 KiB or 64 KiB; the marks sit on and beside both edges.
constexpr std::size_t k4K = 4096;
constexpr std::size_t k64K = 65536;

INSTANTIATE_TEST_SUITE_P(
    Edges, LongLinesTest,
    ::testing::Values(LongCase{"NoLineEnd", 3 * k64K, {}},
                      LongCase{"CrLastOfAPiece", 2 * k64K, {{k64K - 1, '\r'}, {k64K, '\n'}}},
                      LongCase{"CrFirstOfAPiece", 2 * k64K, {{k64K, '\r'}, {k64K + 1, '\n'}}},
                      LongCase{"LoneCrAtTheEdge", 2 * k64K, {{k64K - 1, '\r'}, {k64K, 'b'}}},
                      LongCase{"CtrlZAtTheEdge", 2 * k64K, {{k64K, '\x1a'}, {k64K + 5, '\r'}}},
                      LongCase{"CtrlZBeforeTheCr", 2 * k64K, {{k64K - 1, '\x1a'}, {k64K, '\r'}}},
                      LongCase{"SmallPieceEdges", 3 * k4K, {{k4K - 1, '\r'}, {k4K, '\n'}, {2 * k4K, '\r'}}},
                      LongCase{"CrAtTheVeryEnd", k64K + 1, {{k64K, '\r'}}},
                      LongCase{"ManyShortLinesThenALongOne", 3 * k64K,
                               {{1, '\r'}, {3, '\r'}, {4, '\n'}, {k64K + 7, '\r'}, {2 * k64K + 3, '\r'}}}));

}  // namespace
