#pragma once
// The system's web views as a list of the calls a page host made, one line each: "open <label> <address> <rect>
// <flags> [min <w>x<h>] [in <parent>]", then "<label> place|show|hide|minimise|topmost|not topmost|focus|wake|park|
// begin move|destroy". A label in `refused` cannot be opened. Windows of their own are numbered from 0x1010 up.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/web_views.hpp"

namespace orivane::testing_support {

inline std::string rect_text(const platform::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class RecordingWebViews final : public platform::WebViews {
 public:
  core::Result<void> start(const platform::WebViewStart&) override { return core::ok(); }
  core::Result<std::unique_ptr<platform::WebViewWindow>> open(const platform::WebViewWindowSetup& setup) override {
    if (setup.label == refused) return core::user_error("no more windows");
    calls.push_back("open " + setup.label + " " + setup.address + " " + rect_text(setup.rect) +
                    (setup.visible ? " visible" : " hidden") + (setup.frameless ? " frameless" : "") +
                    (setup.transparent ? " transparent" : "") + (setup.tool_window ? " tool" : "") +
                    (setup.topmost ? " topmost" : "") + min_size_text(setup) +
                    (setup.parent ? " in " + std::to_string(setup.parent->value) : ""));
    if (setup.close_requested) close_requests.insert_or_assign(setup.label, setup.close_requested);
    if (setup.system_changed) system_changes.insert_or_assign(setup.label, setup.system_changed);
    const platform::WindowHandle window = setup.parent.value_or(platform::WindowHandle{own_windows += 0x10});
    return std::unique_ptr<platform::WebViewWindow>(std::make_unique<Window>(*this, setup.label, window));
  }

  void tell(const std::string&) override {}
  void end(std::chrono::milliseconds within) override {
    calls.push_back("end, the browser awaited " + std::to_string(within.count()) + " ms");
  }

  std::string refused;
  std::vector<std::string> calls;
  // What the system does on Alt+F4 on each window opened.
  std::map<std::string, std::function<void()>> close_requests;
  // How the system tells each window opened what it did to it by itself.
  std::map<std::string, std::function<void(platform::PageWindowChange)>> system_changes;

 private:
  static std::string min_size_text(const platform::WebViewWindowSetup& setup) {
    if (setup.min_width <= 0 && setup.min_height <= 0) return "";
    return " min " + std::to_string(static_cast<int>(setup.min_width)) + "x" +
           std::to_string(static_cast<int>(setup.min_height));
  }

  std::uint64_t own_windows = 0x1000;  // the handles of the windows made for pages

  struct Window final : platform::WebViewWindow {
    Window(RecordingWebViews& owner, std::string name, platform::WindowHandle native)
        : views(owner), label(std::move(name)), handle(native) {}
    ~Window() override { (void)record("destroy"); }
    platform::WindowHandle window() const override { return handle; }
    core::Result<void> place(const platform::Rect& rect) override { return record("place " + rect_text(rect)); }
    core::Result<void> show(bool visible) override { return record(visible ? "show" : "hide"); }
    core::Result<void> minimise() override { return record("minimise"); }
    core::Result<void> set_topmost(bool on) override { return record(on ? "topmost" : "not topmost"); }
    core::Result<void> focus() override { return record("focus"); }
    void set_active(bool active) override { (void)record(active ? "wake" : "park"); }
    core::Result<void> begin_move() override { return record("begin move"); }
    core::Result<void> record(const std::string& call) {
      views.calls.push_back(label + " " + call);
      return core::ok();
    }
    RecordingWebViews& views;
    std::string label;
    platform::WindowHandle handle;
  };
};

}  // namespace orivane::testing_support
