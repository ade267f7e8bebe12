/*
 * Checks how a window handle sent as text is read and how the window it names is brought to the
 * front. activate_window refuses text that is no handle, a window that is gone or belongs to
 * another process, and a hidden one; otherwise the window, or its enabled dialog, is to take the
 * foreground. force_foreground_window is tested by itself at the end. ActivationFixture supplies
 * the simulated windows, the policy that grants or refuses a change, and a count of the input
 * attachments, which must be back at zero afterwards.
 */
#include "running/activation.hpp"

#include <gtest/gtest.h>

#include "running/running_window.hpp"
#include "support/running_world.hpp"

namespace orivane::running {
namespace {

using testing::OtherWindow;

TEST(ParseHandleText, StrictSignedDecimalNeverZero) {
  struct Case {
    std::string text;
    std::optional<std::uint64_t> value;
  };
  // The text is a signed 64-bit number and the handle holds its two's complement bits, so -1 is
  // all ones, and one more than 9223372036854775807 is refused.
  const Case cases[] = {
      {"123", 123},
      {"+123", 123},
      {"-1", 0xFFFFFFFFFFFFFFFF},
      {"9223372036854775807", 0x7FFFFFFFFFFFFFFF},
      {"-9223372036854775808", 0x8000000000000000},
      {"9223372036854775808", std::nullopt},
      {"0", std::nullopt},
      {"-0", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {" 123", std::nullopt},
      {"123 ", std::nullopt},
      {"12a", std::nullopt},
      {"+-1", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_handle_text(c.text);
    EXPECT_EQ(parsed ? std::optional(parsed->value) : std::nullopt, c.value) << '"' << c.text << '"';
  }
  // The way back is signed too, so a handle with its top bit set round-trips.
  EXPECT_EQ(handle_text(*parse_handle_text("-42")), "-42");
}

struct ActivationFixture {
  testing::SimWorld world;
  platform::Windows& windows = world.platform().windows;

  ActivationFixture() {
    // Style 0x30000000 is visible and minimised, 0x18000000 visible and disabled. So 0x541 is a
    // pop-up that cannot take input, while 0x510 is enabled but becomes the last active pop-up
    // only where a case sets it.
    testing::add_windows(world, {{0x600, 900, "Browser", "Chrome", {{"thread", 9001}}},
                                 {0x500, 700, "Notes", "Notepad"},
                                 {0x510, 700, "Save as", "#32770", {{"owner", 0x500}}},
                                 {0x520, 701, "Minimised", "App", {{"style", 0x30000000}}},
                                 {0x530, 702, "Hidden", "App", {{"visible", false}}},
                                 {0x540, 703, "Busy", "App", {{"last_active_popup", 0x541}}},
                                 {0x541, 703, "Please wait", "#32770", {{"owner", 0x540}, {"style", 0x18000000}}}});
    // Another window starts in front, so a success has to move the foreground and a refusal has to
    // leave it.
    world.edit([](boost::json::object& state) { state["foreground"] = 0x600; });
  }
  void set(std::string_view key, boost::json::value value) {
    world.edit([&](boost::json::object& state) { state[key] = value; });
  }
  std::size_t attachments() {
    const auto state = world.state();
    const auto* pairs = state.if_contains("input_attachments");
    return pairs != nullptr ? pairs->as_array().size() : 0;
  }
};

TEST(ActivateWindow, RefusesWhatIsNotTheWindowThePageSaw) {
  ActivationFixture f;
  struct Case {
    std::string hwnd;
    std::uint32_t pid;
    std::string error;
  };
  // In hex the decimal handles are 4096 = 0x1000, 1280 = 0x500 and 1328 = 0x530.
  const Case cases[] = {
      {"12a", 700, "无效的窗口句柄"}, {"0", 700, "无效的窗口句柄"}, {"4096", 700, "窗口已关闭"},  // no such window
      {"1280", 999, "窗口已关闭"},  // the handle now belongs to another process
      {"1328", 702, "窗口已隐藏"},
  };
  for (const auto& c : cases) {
    const auto result = activate_window(f.windows, c.hwnd, c.pid);
    ASSERT_FALSE(result) << c.hwnd;
    EXPECT_EQ(result.error().message, c.error) << c.hwnd;
  }
  EXPECT_FALSE(f.world.platform().windows.is_visible({0x530}));  // the hidden one was not shown
  EXPECT_EQ(f.windows.foreground(), platform::WindowHandle{0x600});
}

TEST(ActivateWindow, BringsTheWindowOrItsDialogToTheFront) {
  struct Case {
    const char* what;
    std::uint64_t handle;
    std::uint32_t pid;
    boost::json::object extra;  // changes to the window's record
    std::uint64_t focused;      // the window that takes the foreground
  };
  const Case cases[] = {
      {"plain", 0x500, 700, {}, 0x500},
      {"minimised", 0x520, 701, {}, 0x520},
      {"with its enabled dialog open", 0x500, 700, {{"last_active_popup", 0x510}}, 0x510},
      {"with a disabled pop-up", 0x540, 703, {}, 0x540},
  };
  for (const auto& c : cases) {
    // A new world per case, since an activation changes the foreground and can change the window's
    // state.
    ActivationFixture f;
    f.world.edit([&](boost::json::object& state) {
      for (auto& w : state["windows"].as_array()) {
        if (w.at("handle").to_number<std::uint64_t>() != c.handle) continue;
        for (const auto& [key, value] : c.extra) w.as_object()[key] = value;
      }
    });
    const auto result = activate_window(f.windows, handle_text({c.handle}), c.pid);
    ASSERT_TRUE(result) << c.what << ": " << result.error().message;
    EXPECT_TRUE(*result) << c.what;
    EXPECT_EQ(f.windows.foreground(), platform::WindowHandle{c.focused}) << c.what;
    // The window itself is examined even where its dialog took the foreground: it must be visible
    // and not minimised as well.
    const auto info = f.windows.info({c.handle}).value();
    EXPECT_TRUE(info.visible) << c.what;
    EXPECT_EQ(info.style & platform::window_style::minimize, 0u) << c.what;
  }
}

TEST(ActivateWindow, ARefusedChangeIsNoErrorAndEveryAttachmentIsUndone) {
  struct Case {
    const char* policy;
    bool foreground;
  };
  // Under "attached" the plain request is refused and one made through the foreground thread's
  // input succeeds, so that row has an attachment to undo.
  for (const Case c : {Case{"refuse", false}, Case{"attached", true}}) {
    ActivationFixture f;
    f.set("foreground_policy", c.policy);
    const auto result = activate_window(f.windows, "1280", 700);
    ASSERT_TRUE(result) << c.policy;
    EXPECT_EQ(*result, c.foreground) << c.policy;
    EXPECT_EQ(f.attachments(), 0u) << c.policy;
  }
}

TEST(ForceForegroundWindow, ThroughTheForegroundThreadsInputWhenThePlainRequestIsRefused) {
  ActivationFixture f;
  f.set("foreground_policy", "attached");
  EXPECT_TRUE(force_foreground_window(f.windows, {0x500}));
  EXPECT_EQ(f.windows.foreground(), platform::WindowHandle{0x500});
  EXPECT_EQ(f.attachments(), 0u);
  // Now the world refuses every change: the answer says so and nothing stays joined.
  f.set("foreground_policy", "refuse");
  // 0x500 is in front by now, so 0x600 cannot already hold the foreground when the request is
  // refused.
  EXPECT_FALSE(force_foreground_window(f.windows, {0x600}));
  EXPECT_EQ(f.attachments(), 0u);
}

}  // namespace
}  // namespace orivane::running
