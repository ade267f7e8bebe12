/*
 * Checks sending a line to the guard process and adding up the windows' wishes for a parked dock.
 * send_guard_line is tried without a guard, with one that has ended, with a broken pipe and with a
 * working one; RecordingChild plays the process and notes the lines that arrive. The wishes are
 * tested as one sequence, in which each step builds on those before it.
 */
#include <gtest/gtest.h>

#include <set>

#include "dock_tray/dock_wishes.hpp"
#include "dock_tray/guard_lines.hpp"
#include "platform/types.hpp"

namespace orivane::dock_tray {
namespace {

// A guard child that keeps what it was sent.
class RecordingChild final : public platform::ChildProcess {
 public:
  // Keeps a reference to the caller's lines, since the child itself is handed over to the guard;
  // the vector must outlive it.
  RecordingChild(std::vector<std::string>& lines, std::optional<int> exit, bool pipe_broken)
      : m_lines(lines), m_exit(exit), m_pipe_broken(pipe_broken) {}
  std::uint32_t id() const override { return 7; }
  core::Result<void> write_line(std::string_view line) override {
    // Fails before recording, so a line that was not delivered never shows up in the list.
    if (m_pipe_broken) return core::Error{platform::error_code::broken_pipe, "The pipe has been ended."};
    m_lines.emplace_back(line);
    return core::ok();
  }
  core::Result<std::optional<std::string>> read_line(std::optional<std::chrono::milliseconds>) override {
    return std::optional<std::string>{};
  }
  void close_input() override {}
  // No value means the process is still running; an exit code of 0 counts as ended too.
  std::optional<int> poll_exit() override { return m_exit; }
  std::optional<int> wait_exit(std::chrono::milliseconds) override { return m_exit; }
  void kill() override {}

 private:
  std::vector<std::string>& m_lines;
  std::optional<int> m_exit;
  bool m_pipe_broken;
};

TEST(GuardLines, EachWayOfNotReachingTheGuardHasItsText) {
  const struct {
    const char* name;
    bool held;
    std::optional<int> exit;
    bool pipe_broken;
    std::optional<std::string> error;
  } cases[] = {
      {"no guard", false, std::nullopt, false, "not held"},
      {"guard ended", true, 0, false, "任务栏恢复进程已退出，请重新启动 Orivane"},
      {"write fails", true, std::nullopt, true, "The pipe has been ended."},
      {"sent", true, std::nullopt, false, std::nullopt},
  };
  for (const auto& c : cases) {
    // Declared before the guard and so destroyed after it, which keeps the child's reference
    // valid.
    std::vector<std::string> lines;
    std::optional<state::TaskbarGuard> guard;
    if (c.held) guard.emplace(std::make_unique<RecordingChild>(lines, c.exit, c.pipe_broken));
    // The last argument is the text reported when there is no guard.
    const auto sent = send_guard_line(guard, "DOCK 0", "not held");
    ASSERT_EQ(!sent, c.error.has_value()) << c.name;
    if (c.error) {
      EXPECT_EQ(sent.error().message, *c.error) << c.name;
    }
    EXPECT_EQ(lines, c.error ? std::vector<std::string>{} : std::vector<std::string>{"DOCK 0"}) << c.name;
    EXPECT_EQ(guard.has_value(), c.held) << "a failure keeps the guard: " << c.name;
  }
}

// A wish counts while its window lives. After overlay-2 withdraws, overlay-1 still keeps the
// answer true; once overlay-1 is closed, the next call gives false, though overlay-1 never
// withdrew its wish.
TEST(DockWishes, ParkedWhileAnyLivingWindowWantsIt) {
  DockWishes wishes;
  std::set<std::string> open{"overlay-1", "overlay-2"};
  // Looks at the set at the time of the call, so a window erased below is dead from then on.
  const auto alive = [&](std::string_view label) { return open.contains(std::string(label)); };
  const struct {
    const char* label;
    bool on;
    bool close_first;  // overlay-1 closes before this call
    bool any;
  } steps[] = {
      {"overlay-1", true, false, true},  {"overlay-2", true, false, true},
      {"overlay-2", false, false, true},  // overlay-1 still wants it
      {"overlay-2", false, true, false},  // overlay-1 closed: its wish goes with it
      {"overlay-2", true, false, true},
  };
  for (const auto& step : steps) {
    if (step.close_first) open.erase("overlay-1");
    EXPECT_EQ(wishes.set(step.label, step.on, alive), step.any) << step.label << " " << step.on;
  }
}

}  // namespace
}  // namespace orivane::dock_tray
