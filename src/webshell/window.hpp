#pragma once
// A window of the program, as the shell keeps it: a label (its identity, at most one window per label),
// the options it was built with and its live state. Each window shows the one page bundle, which picks
// its view by the label. On Linux the record is the window; the platform's simulated world will mirror it.

#include <cstdint>
#include <optional>
#include <string>

namespace orivane::webshell {

struct LogicalSize {
  double width = 0;
  double height = 0;
};

struct LogicalPosition {
  double x = 0;
  double y = 0;
};

enum class Placement { by_system, centred, at };

// The builder options the windows use. Setters chain, so a window reads as one expression:
// WindowOptions("settings").title("…").inner_size({880, 620}).decorations(false).centred()
class WindowOptions {
 public:
  explicit WindowOptions(std::string label) : m_label(std::move(label)) {}

  WindowOptions& title(std::string value) { return set(m_title, std::move(value)); }
  WindowOptions& inner_size(LogicalSize value) { return set(m_size, value); }
  WindowOptions& min_inner_size(LogicalSize value) { return set(m_min_size, std::optional(value)); }
  WindowOptions& position(LogicalPosition value) {
    m_placement = Placement::at;
    return set(m_position, value);
  }
  WindowOptions& centred() { return set(m_placement, Placement::centred); }
  WindowOptions& decorations(bool value) { return set(m_decorations, value); }
  WindowOptions& shadow(bool value) { return set(m_shadow, value); }
  WindowOptions& transparent(bool value) { return set(m_transparent, value); }
  WindowOptions& visible(bool value) { return set(m_visible, value); }
  WindowOptions& focused(bool value) { return set(m_focused, value); }
  WindowOptions& always_on_top(bool value) { return set(m_always_on_top, value); }
  WindowOptions& skip_taskbar(bool value) { return set(m_skip_taskbar, value); }
  WindowOptions& resizable(bool value) { return set(m_resizable, value); }
  WindowOptions& browser_arguments(std::string value) { return set(m_browser_arguments, std::move(value)); }

  const std::string& label() const { return m_label; }
  const std::string& title() const { return m_title; }
  LogicalSize inner_size() const { return m_size; }
  std::optional<LogicalSize> min_inner_size() const { return m_min_size; }
  Placement placement() const { return m_placement; }
  LogicalPosition position() const { return m_position; }
  bool decorations() const { return m_decorations; }
  bool shadow() const { return m_shadow; }
  bool transparent() const { return m_transparent; }
  bool visible() const { return m_visible; }
  bool focused() const { return m_focused; }
  bool always_on_top() const { return m_always_on_top; }
  bool skip_taskbar() const { return m_skip_taskbar; }
  bool resizable() const { return m_resizable; }
  const std::string& browser_arguments() const { return m_browser_arguments; }

 private:
  template <typename T, typename V>
  WindowOptions& set(T& field, V&& value) {
    field = std::forward<V>(value);
    return *this;
  }

  std::string m_label;
  std::string m_title = "Orivane";
  LogicalSize m_size{800, 600};
  std::optional<LogicalSize> m_min_size;
  Placement m_placement = Placement::by_system;
  LogicalPosition m_position;
  bool m_decorations = true;
  bool m_shadow = true;
  bool m_transparent = false;
  bool m_visible = true;
  bool m_focused = true;
  bool m_always_on_top = false;
  bool m_skip_taskbar = false;
  bool m_resizable = true;
  std::string m_browser_arguments;
};

// The calls the shell makes on a window's web view to park and wake it.
enum class WebViewCall { resume, set_visible, memory_target, suspend };
enum class MemoryTarget { normal, low };

// A window's web view: whether it renders, whether its page is suspended, its memory-usage target, and how
// often it was resumed and asked to suspend.
struct WebViewState {
  bool visible = true;
  bool suspended = false;
  MemoryTarget memory_target = MemoryTarget::normal;
  std::uint32_t resumes = 0;
  std::uint32_t suspends = 0;
};

// A window's live state; a copy is what callers on other threads read.
struct WindowState {
  WindowOptions options;
  LogicalPosition position;
  LogicalSize size;
  bool visible = true;
  bool focused = false;
  bool minimised = false;
  bool always_on_top = false;
  // Counts the requests to give the window the keyboard. Each one reaches the system, even while `focused` says
  // the window has it: the person may have clicked another program since.
  std::uint32_t focus_requests = 0;
  WebViewState webview;
};

}  // namespace orivane::webshell
