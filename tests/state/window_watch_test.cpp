/*
 * Checks that a window watch reads its value again after a change in the world, but reports it
 * only when the value differs from the last one. The reader and the listener each send into a
 * channel of their own, so the test can wait for a read and then see whether a report followed.
 */
#include "state/window_watch.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/channel.hpp"
#include "support/eventually.hpp"
#include "support/sim_world.hpp"

namespace orivane::state {
namespace {

using testing_support::generous_deadline;

// Regression: the pages asked for the taskbar's state and the running windows again and again, waking the
// program for nothing; the program now follows the windows and tells of a change only.
TEST(WindowWatch, TellsEachChangeOfTheValueOnceAndNothingForAChangeThatLeavesItAsItWas) {
  orivane::testing::SimWorld sim;
  auto& windows = sim.platform().windows;
  const auto taskbar = *windows.find_top_level("Shell_TrayWnd");
  auto [read_sender, reads] = core::unbounded_channel<std::string>();
  auto [told_sender, told] = core::unbounded_channel<std::string>();
  // Declared last, so the watch is destroyed first, while the world its reader refers to still
  // exists.
  const auto watch = watch_windows(windows, "test-watch",
                                   {{[&windows, taskbar, sender = read_sender]() mutable {
                                       const std::string title = windows.info(taskbar)->title;
                                       sender.send(title);
                                       return boost::json::value(title);
                                     },
                                     [sender = told_sender](const boost::json::value& title) mutable {
                                       sender.send(std::string(title.as_string()));
                                     }}});
  // A read that never comes ends as a text that matches no expected title, so the test fails
  // instead of hanging.
  const auto next_read = [&received = reads] {
    auto read = received.recv_for(generous_deadline);
    return read ? *read.value : std::string("(no read)");
  };
  ASSERT_EQ(next_read(), "") << "the first value is read and kept";

  // Touches no window, yet still causes a read; the title is the same empty text, so nothing is
  // reported.
  sim.edit([](boost::json::object& state) { state["marker"] = 1; });
  EXPECT_EQ(next_read(), "");
  EXPECT_FALSE(told.try_recv()) << "a change of something else tells nothing";

  ASSERT_TRUE(windows.set_title(taskbar, "Taskbar"));
  EXPECT_EQ(next_read(), "Taskbar");
  // The read is sent before its value is returned for comparison, so the report can arrive later
  // and needs a wait of its own. A stray report from the marker edit would come out here first and
  // fail the comparison.
  const auto first = told.recv_for(generous_deadline);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first.value, "Taskbar");

  ASSERT_TRUE(windows.set_title(taskbar, "Taskbar 2"));
  EXPECT_EQ(next_read(), "Taskbar 2");
  const auto second = told.recv_for(generous_deadline);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second.value, "Taskbar 2");
  EXPECT_FALSE(told.try_recv()) << "each change is told once";
}

}  // namespace
}  // namespace orivane::state
