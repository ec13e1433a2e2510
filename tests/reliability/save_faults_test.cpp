// A failing disk at every step of the record's save, and a kill at every moment of it: the
// old "rezult.dat" stays whole byte for byte, or the new one is whole, never a mix, and a
// killed save's record kept beside it goes in at the next start. Both
// when nothing else touched the file and when another game saved its record meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/port/exits.h"
#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/system/stops.h"
#include "platform/seams/test_seams.h"
#include "results/results_table.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/system_lacks.h"

namespace {

namespace fs = std::filesystem;
namespace seams = platform::seams::test;
using seams::FileStep;
using test_support::PlayFolder;

// The ten lines a save writes come as twenty writes: each entry, then its line end.
constexpr int kWritesPerSave = 20;

const std::string kOldTable = "Anna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\nElena\r\n60\r\n";
const std::string kNewTable = "Bob\r\n2\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n";
// What another game in the same folder saved after this one had read kOldTable, and the
// table with both records.
const std::string kOtherTable = "Anna\r\n20\r\nOlga\r\n25\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n";
const std::string kMergedTable = "Bob\r\n2\r\nAnna\r\n20\r\nOlga\r\n25\r\nBoris\r\n30\r\nClara\r\n40\r\n";
const std::string kLockFile = ".rezult.dat.lock";

// Game from the menu on a board that two slides win, then "Bob" as the record's name.
void ScriptAWonGameAndName() {
  seams::SetRandomSequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  headless::AddKeys({keys::kEnter});
  headless::AddExtendedKey(keys::scan::kLeft);
  headless::AddKeys(" ");
  headless::AddExtendedKey(keys::scan::kRight);
  headless::AddKeys({keys::kSpace, 'x', 'B', 'o', 'b', keys::kEnter});
}

const char* StepName(FileStep step) {
  switch (step) {
    case FileStep::Lock: return "Lock";
    case FileStep::Create: return "Create";
    case FileStep::Write: return "Write";
    case FileStep::Flush: return "Flush";
    case FileStep::Close: return "Close";
    case FileStep::Rename: return "Rename";
    case FileStep::FolderSync: return "Folder sync";
  }
  return "?";
}

struct Fault {
  int error;
  const char* name;
  // The run-time error number of the write steps (write, flush, close) and of the others
  // (create, rename): a full disk is the short write 101 only where bytes are written;
  // elsewhere the system's own number stands.
  int writeCode;
  int otherCode;
};

constexpr Fault kFaults[] = {
    {ENOSPC, "ENOSPC", 101, ENOSPC},
    {EACCES, "EACCES", 5, 5},
    {EIO, "EIO", EIO, EIO},
};

struct StepAt {
  FileStep step;
  int occurrence;
};

std::vector<StepAt> EveryStep() {
  std::vector<StepAt> steps{{FileStep::Lock, 1}, {FileStep::Create, 1}};
  for (int n = 1; n <= kWritesPerSave; ++n) steps.push_back({FileStep::Write, n});
  steps.push_back({FileStep::Flush, 1});
  steps.push_back({FileStep::Close, 1});
  steps.push_back({FileStep::Rename, 1});
  steps.push_back({FileStep::FolderSync, 1});
  return steps;
}

// Another game's save, as it reaches the folder: a whole new file renamed over the old.
void AnotherGameSaves(const PlayFolder& folder, const std::string& table) {
  folder.WriteFile(".other-game", table);
  fs::rename(folder.Path() / ".other-game", folder.Path() / "rezult.dat");
}

struct Situation {
  const char* title;
  bool anotherGameSaved;
  // The file before this game's save, and after it when it goes through.
  const std::string& before;
  const std::string& after;
};

const Situation kSituations[] = {
    {"Nothing else changed the file", false, kOldTable, kNewTable},
    {"Another game saved its record after this one read the file", true, kOtherTable, kMergedTable},
};

class SaveFaultMatrixTest : public test_support::PlatformTest {
 protected:
  PlayFolder folder_;
};

// Every fault at every step of a real record's save, through the whole program. A fault at
// the lock makes it unavailable: the save stops there, and its record waits beside the file.
TEST_F(SaveFaultMatrixTest, EveryFaultAtEveryStepKeepsTheOldFileAndStopsWithItsNumber) {
  // FIFTEEN_FAULT_MATRIX names a file that receives the outcome as Markdown tables.
  const char* matrixPath = std::getenv("FIFTEEN_FAULT_MATRIX");
  std::string matrix;
  const std::regex report("Runtime error (\\d{3}) at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
  for (const Situation& situation : kSituations) {
    if (!matrix.empty()) matrix += "\n";
    matrix += std::string("**") + situation.title + "**\n\n| step | ENOSPC | EACCES | EIO |\n|---|---|---|---|\n";
    for (const StepAt& at : EveryStep()) {
      std::string row = std::string("| ") + StepName(at.step);
      if (at.step == FileStep::Write) row += " " + std::to_string(at.occurrence);
      row += " |";
      for (const Fault& fault : kFaults) {
        SCOPED_TRACE(std::string(situation.title) + ": " + StepName(at.step) + " #" + std::to_string(at.occurrence) +
                     " " + fault.name);
        test_support::ResetEverything();
        folder_.WriteFile("rezult.dat", kOldTable);
        std::error_code ignored;
        fs::remove(folder_.Path() / kLockFile, ignored);
        int taken = 0;
        seams::SetFileFault([&](FileStep step) {
          if (step == FileStep::Lock && situation.anotherGameSaved) AnotherGameSaves(folder_, kOtherTable);
          return step == at.step && ++taken == at.occurrence ? fault.error : 0;
        });
        ScriptAWonGameAndName();
        headless::AddSnapshot();
        test_support::StderrCapture warnings;
        const auto run = test_support::RunProgram();
        const std::string warned = warnings.Text();
        seams::SetFileFault(nullptr);

        const std::vector<std::string> besideTheLock{kLockFile, "rezult.dat"};
        if (at.step == FileStep::Lock) {
          // No save writes without the lock: the save stops, the record kept beside the file,
          // and the next start of a game there puts it in.
          const int expected = fault.otherCode;
          const bool intact = folder_.ReadFile("rezult.dat") == situation.before;
          const bool said = warned.find("could not be locked") != std::string::npos;
          std::smatch m;
          const bool reported = std::regex_match(run.terminalOutput, m, report) && std::stoi(m[1]) == expected;
          const std::vector<std::string> entries = folder_.EntryNames();
          const bool kept = entries.size() == 2 && entries[0].rfind(".rezult.dat.kept.", 0) == 0 &&
                            folder_.ReadFile(entries[0]) == "Bob\r\n2\r\n";
          EXPECT_EQ(run.exitCode, expected);
          EXPECT_TRUE(reported) << run.terminalOutput;
          EXPECT_TRUE(intact) << folder_.ReadFile("rezult.dat");
          EXPECT_TRUE(said) << warned;
          EXPECT_TRUE(kept) << ::testing::PrintToString(entries);
          test_support::ResetEverything();
          const auto nextStart = test_support::RunProgram();
          const bool merged = folder_.ReadFile("rezult.dat") == situation.after && folder_.EntryNames() == besideTheLock;
          EXPECT_EQ(nextStart.exitCode, 0);
          EXPECT_TRUE(merged) << folder_.ReadFile("rezult.dat");
          row += intact && said && reported && kept && merged && run.exitCode == expected
                     ? " intact, error " + std::to_string(expected) + ", kept; in at the next start |"
                     : " FAILED |";
          continue;
        }
        const bool writeStep = at.step == FileStep::Write || at.step == FileStep::Flush || at.step == FileStep::Close ||
                               at.step == FileStep::FolderSync;
        const int expected = writeStep ? fault.writeCode : fault.otherCode;
        // The folder's sync comes after the rename: the new file stands, and the failure that
        // may yet bring the old one back is reported.
        const bool replaced = at.step == FileStep::FolderSync;
        const bool intact = folder_.ReadFile("rezult.dat") == (replaced ? situation.after : situation.before);
        const bool clean = folder_.EntryNames() == besideTheLock;
        std::smatch m;
        const bool reported = std::regex_match(run.terminalOutput, m, report) && std::stoi(m[1]) == expected;
        EXPECT_EQ(run.exitCode, expected);
        EXPECT_TRUE(reported) << run.terminalOutput;
        EXPECT_TRUE(intact) << "the file as it stood, byte for byte";
        EXPECT_TRUE(clean) << "no temporary file is left beside it";
        EXPECT_EQ(warned, "");
        EXPECT_TRUE(headless::Snapshots().empty()) << "the program stopped at the save";
        row += intact && clean && reported && run.exitCode == expected
                   ? std::string(replaced ? " replaced" : " intact") + ", error " + std::to_string(expected) + " |"
                   : " FAILED |";
      }
      matrix += row + "\n";
    }
    // Without a fault the save goes through with every record.
    test_support::ResetEverything();
    folder_.WriteFile("rezult.dat", kOldTable);
    seams::SetFileFault([&](FileStep step) {
      if (step == FileStep::Lock && situation.anotherGameSaved) AnotherGameSaves(folder_, kOtherTable);
      return 0;
    });
    ScriptAWonGameAndName();
    const auto run = test_support::RunProgram();
    seams::SetFileFault(nullptr);
    EXPECT_EQ(run.exitCode, 0) << situation.title;
    EXPECT_EQ(folder_.ReadFile("rezult.dat"), situation.after) << situation.title;
    matrix += std::string("| none | ") + (folder_.ReadFile("rezult.dat") == situation.after ? "saved" : "FAILED") +
              (situation.anotherGameSaved ? ", both records" : "") + " | | |\n";
  }
  if (matrixPath != nullptr) std::ofstream(matrixPath, std::ios::binary) << matrix;
}

// In a child process: loads kOldTable and saves the record "Bob" 2 as the record entry does
// (kNewTable), then ends with the exit code of the save's stop (0 when it went through).
[[noreturn]] void SaveTheNewTableAndExit() {
  results::ClearResults();
  results::LoadResults();
  results::ShiftDownFrom(1);
  results::Place(1).name = "Bob";
  results::Place(1).steps = "2";
  try {
    results::SaveRecord("Bob", "2");
  } catch (const platform::system::ProgramExit& stop) {
    _exit(stop.code);
  }
  _exit(0);
}

// Saves in a child that kills itself with SIGKILL when the save reaches its step number
// `killAt`. Returns the child's wait status.
int SaveInAChildKilledAtStep(int killAt) {
  const pid_t child = fork();
  if (child == 0) {
    int steps = 0;
    seams::SetFileFault([&](FileStep) {
      if (++steps == killAt) raise(SIGKILL);
      return 0;
    });
    SaveTheNewTableAndExit();
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

class KilledSaveTest : public test_support::PlatformTest {
 protected:
  // After the kill: the file is one table or the other, whole; a record the killed save had
  // kept beside it is put in by the next start, once, and nothing of the killed save is left;
  // the next run loads the file and saves over it as if nothing had happened. `recordKept`:
  // the kill came after the record was kept.
  void ExpectOldOrNewAndUsable(const std::string& context, bool recordKept) {
    const std::string after = folder_.ReadFile("rezult.dat");
    EXPECT_TRUE(after == kOldTable || after == kNewTable) << context << ": " << after;
    results::ClearResults();
    results::LoadResults();
    results::SaveKeptRecords();
    const std::string merged = folder_.ReadFile("rezult.dat");
    if (recordKept || after == kNewTable) {
      EXPECT_EQ(merged, kNewTable) << context;
    } else {
      EXPECT_TRUE(merged == kOldTable || merged == kNewTable) << context << ": " << merged;
    }
    // (A temporary file of a save killed as it began goes with the next save's lock.)
    for (const std::string& name : folder_.EntryNames()) {
      EXPECT_TRUE(name.find(".kept.") == std::string::npos && name.find(".merged.") == std::string::npos)
          << context << ": " << name << " is left";
    }
    EXPECT_EQ(results::Place(1).name, merged == kNewTable ? "Bob" : "Anna") << context;
    results::Place(1).name = "Vera";
    results::SaveResults();
    EXPECT_EQ(folder_.ReadFile("rezult.dat").substr(0, 6), "Vera\r\n") << context;
  }

  PlayFolder folder_;
};

TEST_F(KilledSaveTest, AKillAtEachStepLeavesTheOldOrTheNewTable) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  // Lock, create, twenty writes, flush, close, rename, the folder's sync; then one past the
  // last step: no kill.
  constexpr int kSteps = 2 + kWritesPerSave + 4;
  for (int killAt = 1; killAt <= kSteps + 1; ++killAt) {
    folder_.WriteFile("rezult.dat", kOldTable);
    const int status = SaveInAChildKilledAtStep(killAt);
    const std::string after = folder_.ReadFile("rezult.dat");
    if (killAt <= kSteps) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill at step " << killAt;
      // Up to the rename the old file is untouched; the rename is the one moment it changes.
      EXPECT_EQ(after, killAt < kSteps ? kOldTable : kNewTable) << "kill at step " << killAt;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_EQ(after, kNewTable);
    }
    // The record is kept beside the file before the first step.
    ExpectOldOrNewAndUsable("kill at step " + std::to_string(killAt), true);
  }
}

TEST_F(KilledSaveTest, AKillAtVariedMomentsLeavesTheOldOrTheNewTable) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  // The parent kills a child that saves while it runs, after delays spread over a save's
  // length, so kills land inside the system calls too, not only between the steps.
  int sawOld = 0;
  int sawNew = 0;
  for (int round = 0; round < 200; ++round) {
    folder_.WriteFile("rezult.dat", kOldTable);
    const pid_t child = fork();
    if (child == 0) SaveTheNewTableAndExit();
    usleep(static_cast<useconds_t>((round * 37) % 1500));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "round " << round;
    const std::string after = folder_.ReadFile("rezult.dat");
    ASSERT_TRUE(after == kOldTable || after == kNewTable) << "round " << round << ": " << after;
    (after == kOldTable ? sawOld : sawNew) += 1;
    ExpectOldOrNewAndUsable("round " + std::to_string(round), false);
  }
  RecordProperty("old", sawOld);
  RecordProperty("new", sawNew);
}

// A folder that lets the player write "rezult.dat" but not make a file beside it: the save
// cannot make its temporary file and stops with error 5, the old table whole. Root is not
// stopped by permissions, so as root the save runs in a child that becomes "nobody".
TEST_F(KilledSaveTest, AFolderClosedToNewFilesStopsTheSaveWithErrorFive) {
  FIFTEEN_SKIP_WITHOUT(ChildProcesses);
  folder_.WriteFile("rezult.dat", kOldTable);
  fs::permissions(folder_.Path() / "rezult.dat", fs::perms::all);
  fs::permissions(folder_.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(100);
    SaveTheNewTableAndExit();
  }
  int status = 0;
  waitpid(child, &status, 0);
  fs::permissions(folder_.Path(), fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5) << "100: could not become nobody";
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kOldTable);
  // Nor could it make its lock file or keep its record: it locked the folder, to the same stop.
  EXPECT_EQ(folder_.EntryNames(), std::vector<std::string>{"rezult.dat"});
}

}  // namespace
