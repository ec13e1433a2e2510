// In-process runs of the program with the terminal redirected to temporary files.
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/seams/test_seams.h"
#include "shell/fifteen.h"

namespace test_support {
namespace {

// Runs the whole program inside the test process, with temporary files as its terminal. RunProgram
// fills the input file, points the terminal seam at both files, runs the program, clears the seam
// and then collects the output through ReadAll.
std::string ReadAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t n = std::fread(buffer, 1, sizeof buffer, file); n > 0; n = std::fread(buffer, 1, sizeof buffer, file)) {
    text.append(buffer, n);
  }
  return text;
}

}  // namespace

ProgramRun RunProgram(std::string_view terminalInput) {
  ProgramRun run;
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::tmpfile();
  if (out == nullptr || in == nullptr) {
    ADD_FAILURE() << "cannot make the terminal files";
    if (out != nullptr) std::fclose(out);
    if (in != nullptr) std::fclose(in);
    // The exit code is still 0 here, so only the recorded failure shows that nothing ran.
    return run;
  }
  if (!terminalInput.empty()) std::fwrite(terminalInput.data(), 1, terminalInput.size(), in);
  // Without this the program would start reading at the end of its input.
  std::rewind(in);
  platform::seams::test::SetTerminal(out, in);
  run.exitCode = shell::RunFifteen();
  platform::seams::test::SetTerminal(nullptr, nullptr);
  run.terminalOutput = ReadAll(out);
  std::fclose(out);
  std::fclose(in);
  return run;
}

}  // namespace test_support
