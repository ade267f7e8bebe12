// A start that cannot show its pages says why and ends before anything of the person's is read or written.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.hpp"

namespace orivane::program {
namespace {

using testing_support::read_text_file;
using testing_support::run_program;
using testing_support::TempFolder;

TEST(PageHostStart, APageHostThatCannotBeHadIsToldLoggedAndEndsTheStartWithNothingWritten) {
  struct Case {
    const char* requested;
    const char* reason;
  } cases[] = {
      {"webview2", "ORIVANE_PAGE_HOST=webview2 needs Windows and its WebView2 runtime"},
      {"edge", "ORIVANE_PAGE_HOST must be \"loopback\" or \"webview2\", not \"edge\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    const TempFolder world;
    const TempFolder data;
    const auto run =
        run_program("env", {"ORIVANE_SIM_ROOT=" + world.path().string(), "ORIVANE_DATA_DIR=" + data.path().string(),
                            std::string("ORIVANE_PAGE_HOST=") + c.requested, ORIVANE_EXE});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, std::string("Orivane cannot show its windows: ") + c.reason + "\n");
    EXPECT_EQ(run.standard_output, "") << "no control page, no window";
    EXPECT_NE(read_text_file(data / "orivane.log").find(std::string("pages: ") + c.reason), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data / "config.json"));
  }
}

}  // namespace
}  // namespace orivane::program
