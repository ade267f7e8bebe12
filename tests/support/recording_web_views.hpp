#pragma once
// The system's web views as a list of the calls a page host made, one line each: "open <label> <address> <rect>
// <flags> [in <parent>]", then "<label> place|show|hide|topmost|not topmost|focus|wake|park|destroy". A label in
// `refused` cannot be opened.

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
                    (setup.topmost ? " topmost" : "") +
                    (setup.parent ? " in " + std::to_string(setup.parent->value) : ""));
    return std::unique_ptr<platform::WebViewWindow>(std::make_unique<Window>(*this, setup.label));
  }

  void tell(const std::string&) override {}

  std::string refused;
  std::vector<std::string> calls;

 private:
  struct Window final : platform::WebViewWindow {
    Window(RecordingWebViews& owner, std::string name) : views(owner), label(std::move(name)) {}
    ~Window() override { (void)record("destroy"); }
    platform::WindowHandle window() const override { return {}; }
    core::Result<void> place(const platform::Rect& rect) override { return record("place " + rect_text(rect)); }
    core::Result<void> show(bool visible) override { return record(visible ? "show" : "hide"); }
    core::Result<void> set_topmost(bool on) override { return record(on ? "topmost" : "not topmost"); }
    core::Result<void> focus() override { return record("focus"); }
    void set_active(bool active) override { (void)record(active ? "wake" : "park"); }
    core::Result<void> record(const std::string& call) {
      views.calls.push_back(label + " " + call);
      return core::ok();
    }
    RecordingWebViews& views;
    std::string label;
  };
};

}  // namespace orivane::testing_support
