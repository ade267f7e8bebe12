#include "core/log.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "core/clock.hpp"
#include "support/temp_folder.hpp"

namespace orivane::core {
namespace {

using testing_support::read_text_file;
using testing_support::TempFolder;

// The log path is set once per process, so the whole life of the log is one test.
// Regression: a line logged before start-up set the path (a later start answered while this program starts) was
// lost; it is held and written first.
TEST(WriteLog, HeldUntilThePathIsSetThenOneStampedLinePerCall) {
  const TempFolder folder;
  const auto log = folder / "orivane.log";

  const std::uint64_t before = unix_seconds(system_clock());
  write_log("instance: before start-up");
  EXPECT_FALSE(std::filesystem::exists(log));

  set_log_path(log);
  set_log_path(folder / "second.log");  // the first setting wins
  write_log("spaces: switched");
  write_log("panic: where:\nwhat");  // a message of two lines: only the first is stamped
  const std::uint64_t after = unix_seconds(system_clock());

  EXPECT_FALSE(std::filesystem::exists(folder / "second.log"));
  const std::string text = read_text_file(log);
  const std::regex form(
      R"(\[(\d+)\] instance: before start-up\n\[(\d+)\] spaces: switched\n\[(\d+)\] panic: where:\nwhat\n)");
  std::smatch stamps;
  ASSERT_TRUE(std::regex_match(text, stamps, form)) << text;
  for (const std::size_t group : {1U, 2U, 3U}) {
    EXPECT_GE(std::stoull(stamps[group]), before);
    EXPECT_LE(std::stoull(stamps[group]), after);
  }
}

}  // namespace
}  // namespace orivane::core
