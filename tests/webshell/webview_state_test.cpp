#include <gtest/gtest.h>

#include "webshell/windows.hpp"

namespace orivane::webshell {
namespace {

struct Registry {
  boost::asio::io_context loop;
  WindowRegistry windows{loop, {}};
  Registry() {
    windows.create(WindowOptions("collection"));
    run();
  }
  void run() {
    loop.restart();
    loop.poll();
  }
  WebViewState view() { return windows.get("collection")->webview; }
};

TEST(WebViewState, AVisibleWindowIsNeverParked) {
  Registry registry;
  registry.windows.set_webview_active("collection", false);
  registry.run();
  EXPECT_TRUE(registry.view().visible);
  EXPECT_EQ(registry.view().suspends, 0u);

  registry.windows.apply("collection", WindowOp::hide);
  registry.windows.set_webview_active("collection", false);
  registry.windows.set_webview_active("collection", true);
  registry.run();
  EXPECT_EQ(registry.view().suspends, 1u);
  EXPECT_EQ(registry.view().resumes, 1u);
  EXPECT_FALSE(registry.view().suspended);
  EXPECT_TRUE(registry.view().visible);
}

TEST(WebViewState, AFailingCallIsSkippedAndTheRestStillRun) {
  struct Case {
    WebViewCall failing;
    WebViewState parked;
  } cases[] = {
      {WebViewCall::resume, {.visible = false, .suspended = true, .memory_target = MemoryTarget::low, .suspends = 1}},
      {WebViewCall::set_visible,
       {.visible = true, .suspended = true, .memory_target = MemoryTarget::low, .suspends = 1}},
      {WebViewCall::memory_target,
       {.visible = false, .suspended = true, .memory_target = MemoryTarget::normal, .suspends = 1}},
      {WebViewCall::suspend, {.visible = false, .suspended = false, .memory_target = MemoryTarget::low}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failing));
    Registry registry;
    registry.windows.fail_webview_call(c.failing, true);
    registry.windows.apply("collection", WindowOp::hide);
    registry.windows.set_webview_active("collection", false);
    registry.run();
    const auto parked = registry.view();
    EXPECT_EQ(parked.visible, c.parked.visible);
    EXPECT_EQ(parked.suspended, c.parked.suspended);
    EXPECT_EQ(parked.memory_target, c.parked.memory_target);
    EXPECT_EQ(parked.suspends, c.parked.suspends);

    registry.windows.set_webview_active("collection", true);
    registry.run();
    EXPECT_EQ(registry.view().suspended, c.failing == WebViewCall::resume && parked.suspended);
    EXPECT_EQ(registry.view().resumes, c.failing == WebViewCall::resume ? 0u : 1u);
  }
}

}  // namespace
}  // namespace orivane::webshell
