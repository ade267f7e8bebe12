/*
 * Checks what the panic hook leaves behind when a process dies. The hook ends its process, so both
 * failures happen in a child, the panic probe, and are read from its exit code, log and marker
 * files. The probe installs three restore steps, of which the middle one throws; the last marker
 * therefore shows that a failed step does not stop the rest.
 */
#include "program/panic_hook.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.hpp"
#include "support/temp_folder.hpp"

namespace orivane::program {
namespace {

using testing_support::read_text_file;
using testing_support::run_program;
using testing_support::TempFolder;

TEST(PanicHook, FatalErrorLogsWhereAndWhatRestoresAndEndsTheProcess) {
  const TempFolder folder;
  const auto run = run_program(PANIC_PROBE_EXE, {folder.path().string(), "normal", "fatal"});

  EXPECT_NE(run.exit_code, 0);
  const std::string log = read_text_file(folder / "orivane.log");
  EXPECT_TRUE(log.starts_with("[")) << log;
  EXPECT_NE(log.find("] panic: thread 'main' failed at "), std::string::npos) << log;
  EXPECT_NE(log.find("main.cpp:"), std::string::npos) << log;
  // The message ends the log, so the throwing restore step adds no line after it.
  EXPECT_TRUE(log.ends_with(":\nthe probe gave up\n")) << log;
  EXPECT_TRUE(std::filesystem::exists(folder / "icons-shown"));
  EXPECT_TRUE(std::filesystem::exists(folder / "journal-applied"));            // after a step that failed
  EXPECT_NE(run.standard_error.find("the probe gave up"), std::string::npos);  // the runtime's report follows
}

TEST(PanicHook, UncaughtExceptionOnAThreadInTestModeLeavesTheIconsAlone) {
  const TempFolder folder;
  const auto run = run_program(PANIC_PROBE_EXE, {folder.path().string(), "test", "throw"});

  EXPECT_NE(run.exit_code, 0);
  const std::string log = read_text_file(folder / "orivane.log");
  EXPECT_NE(log.find("] panic: thread 'probe-worker' ended by an uncaught exception:\nthe probe's worker threw\n"),
            std::string::npos)
      << log;
  // This step is marked for outside test mode, so it is skipped here.
  EXPECT_FALSE(std::filesystem::exists(folder / "icons-shown"));
  EXPECT_TRUE(std::filesystem::exists(folder / "journal-applied"));
}

}  // namespace
}  // namespace orivane::program
