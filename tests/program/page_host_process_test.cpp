// A start that cannot show its pages says why and ends before anything of the person's is read or written.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.hpp"

namespace orivane::program {
namespace {

using testing_support::read_text_file;
using testing_support::run_program;
using testing_support::TempFolder;

// The program runs as a child process with a page host it cannot give; its exit code, streams and
// data folder then show that it stopped early. The webview2 row expects a refusal, so it holds
// where that host is not available.
TEST(PageHostStart, APageHostThatCannotBeHadIsToldLoggedAndEndsTheStartWithNothingWritten) {
  struct Case {
    const char* requested;
    const char* reason;
  } cases[] = {
      {"webview2", "ORIVANE_PAGE_HOST=webview2 需要 Windows 和它的 WebView2 运行时。"},
      {"edge", "ORIVANE_PAGE_HOST 只能是“loopback”或“webview2”，不能是“edge”。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    // Fresh folders for both rows, so the log of one start cannot satisfy the search of the next.
    const TempFolder world;
    const TempFolder data;
    const auto run =
        run_program("env", {"ORIVANE_SIM_ROOT=" + world.path().string(), "ORIVANE_DATA_DIR=" + data.path().string(),
                            std::string("ORIVANE_PAGE_HOST=") + c.requested, ORIVANE_EXE});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.standard_error.starts_with(std::string("Orivane 无法显示它的窗口：") + c.reason))
        << run.standard_error;
    EXPECT_TRUE(run.standard_error.ends_with("再启动 Orivane。\n")) << "says what the person can do";
    EXPECT_EQ(run.standard_output, "") << "no control page, no window";
    EXPECT_NE(read_text_file(data / "orivane.log").find(std::string("pages: ") + c.reason), std::string::npos);
    // The log is written to the data folder even so; the missing config.json shows that the start
    // ended before a configuration was stored.
    EXPECT_FALSE(std::filesystem::exists(data / "config.json"));
  }
}

}  // namespace
}  // namespace orivane::program
