// The pages' windows on Windows: one top-level window per page with a WebView2 controller in it. Everything of the
// runtime lives on the program's one window thread, in its single-threaded apartment: the runtime answers on the
// thread that asked, through that thread's messages, which the thread pumps all the time.

// clang-format off
#include <windows.h>
// clang-format on

#include <commctrl.h>
#include <objbase.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/timer.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "platform/web_views.hpp"
#include "platform/webview_recovery.hpp"
#include "platform/webview_runtime.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/page_window_frame.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/ui_thread.hpp"
#include "platform/win32/webview2_environment.hpp"
#include "platform/win32/webview2_objects.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_class.hpp"
#include "platform/win32/window_handle.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr wchar_t page_window_class[] = L"OrivanePage";
// The real runtime starts its browser process first; a cold start on a busy machine takes seconds.
constexpr std::chrono::seconds runtime_answer_bound{60};
// A start right after a quit may find the earlier program's browser still ending and holding the profile folder: the
// runtime then answers with these (HRESULT_FROM_WIN32 of ERROR_BUSY and ERROR_INVALID_STATE), and the environment,
// or the view, is asked for again, for about five seconds.
constexpr wv::HResult profile_busy = static_cast<wv::HResult>(0x800700AA);
constexpr wv::HResult profile_invalid_state = static_cast<wv::HResult>(0x8007139F);
constexpr int profile_held_attempts = 10;
constexpr std::chrono::milliseconds profile_held_pause{500};
// Said inside the start failure's Chinese sentence, and in the log of a restart.
constexpr std::string_view could_not_start = "它无法启动";

// One page's native window and web view. Used on the runtime's thread only.
struct PageView {
  std::string label;
  HWND window = nullptr;
  bool parented = false;  // the window is its owner's: the view only fills it
  std::wstring address;
  bool transparent = false;
  PageFrame frame;
  WvRef<wv::ControllerVtbl> controller;
  WvRef<wv::WebViewVtbl> webview;
  std::optional<bool> pending_activity;  // asked for before the controller came
  std::function<void()> close_requested;
  std::function<void(PageWindowChange)> system_changed;
  bool minimised = false;        // as the window's last WM_SIZE said
  int controller_requests = 0;   // asked of the runtime for this window so far
  int held_profile_answers = 0;  // of those, answered that another browser holds the profile folder
  bool closed = false;

  // The runtime places what it draws outside the view (drop-downs, the input method's window) by the window's
  // place on the screen, which it learns only from this call.
  void window_moved() const {
    if (controller) (void)controller->NotifyParentWindowPositionChanged(controller.get());
  }
  void ask_to_close() const {
    if (!closed && close_requested) close_requested();
  }
  void tell(PageWindowChange change) const {
    if (!closed && system_changed) system_changed(change);
  }
  // The person minimised the window or brought it back; a window restored while it is the active one says so too,
  // since its activation came while it was still minimised.
  void resized(WPARAM kind) {
    const bool now_minimised = kind == SIZE_MINIMIZED;
    if (now_minimised == minimised) return;
    minimised = now_minimised;
    tell(minimised ? PageWindowChange::minimised : PageWindowChange::restored);
    if (!minimised && ::GetActiveWindow() == window) tell(PageWindowChange::activated);
  }
  void activation_changed(WPARAM state) const {
    if (LOWORD(state) == WA_INACTIVE) {
      tell(PageWindowChange::deactivated);
    } else if (HIWORD(state) == 0) {  // not minimised
      tell(PageWindowChange::activated);
    }
  }

  // The view goes; the window stays for its owner (the page's own window goes with its record).
  void close() {
    closed = true;
    if (controller) (void)controller->Close(controller.get());
    webview.reset();
    controller.reset();
  }

  void fit_to_window() const {
    RECT client{};
    ::GetClientRect(window, &client);
    fit({client.left, client.top, client.right, client.bottom});
  }
  void fit(const wv::Bounds& bounds) const {
    if (controller) (void)controller->put_Bounds(controller.get(), bounds);
  }

  // Wakes or parks the web view; each call's failure is ignored and the next still runs.
  void apply_activity(bool active) {
    if (!controller) {
      pending_activity = active;
      return;
    }
    if (!active && ::IsWindowVisible(window)) return;
    if (!webview) return;
    const auto webview_3 = webview.query<wv::WebView3Vtbl>(wv::iid_webview_3);
    if (active && webview_3) (void)webview_3->Resume(webview_3.get());
    (void)controller->put_IsVisible(controller.get(), active ? 1 : 0);
    if (const auto webview_19 = webview.query<wv::WebView19Vtbl>(wv::iid_webview_19)) {
      (void)webview_19->put_MemoryUsageTargetLevel(webview_19.get(),
                                                   active ? wv::memory_target_normal : wv::memory_target_low);
    }
    if (!active && webview_3) {
      auto ignore = TrySuspendCompleted::make(wv::iid_try_suspend_completed_handler,
                                              [](wv::HResult, wv::Bool) -> wv::HResult { return 0; });
      (void)webview_3->TrySuspend(webview_3.get(), ignore.get());
    }
  }
};

LRESULT CALLBACK page_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* view = reinterpret_cast<PageView*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view != nullptr) {
    if (const auto answer = frame_message(window, view->frame, message, wparam, lparam)) return *answer;
  }
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_SIZE:
      if (view != nullptr) {
        view->fit_to_window();
        view->resized(wparam);
      }
      return 0;
    case WM_ACTIVATE:
      if (view != nullptr) view->activation_changed(wparam);
      break;
    case WM_MOVE:
      if (view != nullptr) view->window_moved();
      return 0;
    case WM_DPICHANGED: {
      // The system's suggested rectangle keeps the window's logical size on the new monitor.
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // The window closes when the shell closes its record, never on its own: the shell decides what Alt+F4 does.
      if (view != nullptr) view->ask_to_close();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// A window the layer made keeps its own procedure; the page hears its moves and the requests to close it.
LRESULT CALLBACK parent_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                         DWORD_PTR data) {
  const auto* view = reinterpret_cast<const PageView*>(data);
  if (message == WM_CLOSE) {
    view->ask_to_close();
    return 0;
  }
  const LRESULT result = ::DefSubclassProc(window, message, wparam, lparam);
  if (message == WM_MOVE) view->window_moved();
  return result;
}

// Each page's subclass has the page as its identifier, so that a page ends its own and never a later page's of the
// same window.
UINT_PTR subclass_id(const PageView& view) { return reinterpret_cast<UINT_PTR>(&view); }

bool follow(PageView& view) {
  return ::SetWindowSubclass(view.window, parent_window_procedure, subclass_id(view),
                             reinterpret_cast<DWORD_PTR>(&view)) != FALSE;
}
void stop_following(const PageView& view) {
  ::RemoveWindowSubclass(view.window, parent_window_procedure, subclass_id(view));
}

class Win32WebViewWindow final : public WebViewWindow {
 public:
  Win32WebViewWindow(UiThread& thread, std::shared_ptr<PageView> view) : m_thread(thread), m_view(std::move(view)) {}

  ~Win32WebViewWindow() override {
    (void)on_thread([](PageView& view) -> core::Result<void> {
      view.close();
      if (view.parented) {
        stop_following(view);
      } else {
        ::DestroyWindow(view.window);
      }
      return core::ok();
    });
  }

  WindowHandle window() const override {
    return WindowHandle{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(m_view->window))};
  }

  core::Result<void> place(const Rect& rect) override {
    return on_thread([rect](PageView& view) -> core::Result<void> {
      // The parent's owner sizes it, maybe only after this call: the view takes the size asked for.
      if (view.parented) {
        view.fit({0, 0, rect.width(), rect.height()});
        return core::ok();
      }
      if (!place_client_area(view.window, {rect.left, rect.top, rect.right, rect.bottom},
                             SWP_NOZORDER | SWP_NOACTIVATE)) {
        return last_error("cannot place the page's window");
      }
      return core::ok();
    });
  }

  core::Result<void> show(bool visible) override {
    return on_thread([visible](PageView& view) -> core::Result<void> {
      if (view.parented) return core::ok();
      if (!visible || !::IsIconic(view.window)) {
        ::ShowWindow(view.window, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
        return core::ok();
      }
      // As its taskbar button would: restored, activated where the system lets this program, and on top.
      ::ShowWindow(view.window, SW_RESTORE);
      if (!::SetWindowPos(view.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) {
        return last_error("cannot bring the restored page window to the front");
      }
      return core::ok();
    });
  }

  core::Result<void> minimise() override {
    return on_thread([](PageView& view) -> core::Result<void> {
      if (view.parented) return core::ok();
      ::ShowWindow(view.window, ::IsWindowVisible(view.window) ? SW_MINIMIZE : SW_SHOWMINNOACTIVE);
      return core::ok();
    });
  }

  core::Result<void> set_topmost(bool on) override {
    return on_thread([on](PageView& view) -> core::Result<void> {
      if (view.parented) return core::ok();
      if (!::SetWindowPos(view.window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) {
        return last_error("cannot change the page window's band");
      }
      return core::ok();
    });
  }

  core::Result<void> focus() override {
    return on_thread([](PageView& view) -> core::Result<void> {
      // Windows lets a program take the foreground only at the person's input or when another let it (a second
      // start does, before it hands over); otherwise the window only flashes in the taskbar.
      const bool in_front = view.parented || ::SetForegroundWindow(view.window) != FALSE;
      if (view.controller) {
        const auto moved = view.controller->MoveFocus(view.controller.get(), 0);  // programmatic
        if (moved < 0) return hresult_error(moved, "cannot give the page the keyboard focus");
      }
      if (!in_front) return core::user_error("Windows kept the foreground from the window");
      return core::ok();
    });
  }

  void set_active(bool active) override {
    (void)on_thread([active](PageView& view) -> core::Result<void> {
      view.apply_activity(active);
      return core::ok();
    });
  }

  core::Result<void> begin_move() override {
    return on_thread([](PageView& view) -> core::Result<void> {
      begin_system_move(view.window);
      return core::ok();
    });
  }

 private:
  core::Result<void> on_thread(std::function<core::Result<void>(PageView&)> work) const {
    return m_thread.run<void>([view = m_view, work = std::move(work)] { return work(*view); });
  }

  UiThread& m_thread;
  std::shared_ptr<PageView> m_view;
};

// Waits for the runtime's answer to one asynchronous call, handed back on the runtime's thread.
template <typename Answer>
struct Pending {
  std::mutex lock;
  std::condition_variable ready;
  std::optional<Answer> answer;

  void give(Answer value) {
    std::lock_guard guard(lock);
    answer.emplace(std::move(value));
    ready.notify_all();
  }
  std::optional<Answer> wait() {
    std::unique_lock guard(lock);
    ready.wait_for(guard, runtime_answer_bound, [this] { return answer.has_value(); });
    return std::move(answer);
  }
};

class Win32WebViews final : public WebViews {
 public:
  Win32WebViews(UiThread& ui, Files& files, Registry& registry, Processes& processes)
      : m_files(files), m_registry(registry), m_processes(processes), m_thread(ui) {}

  ~Win32WebViews() override {
    (void)m_thread.run<void>([this]() -> core::Result<void> {
      m_timers.reset();
      m_alive.reset();
      m_environment.reset();
      return core::ok();
    });
  }

  core::Result<void> start(const WebViewStart& start) override {
    m_program_folder = core::winpath::parent(m_processes.own_executable_path());
    m_overrides = webview_overrides_from_environment();
    if (auto loaded = load_runtime(); !loaded) return loaded.error();
    m_browser_arguments = wide(start.browser_arguments);
    m_user_data_folder = wide_path(webview_user_data_folder(start.user_data_folder, m_program_folder, m_overrides));
    auto prepared = m_thread.run<void>([this, start]() -> core::Result<void> {
      (void)::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      m_recovery.emplace(recovery_steps(start), core::system_clock());
      return core::ok();
    });
    if (!prepared) return runtime_failure(prepared.error());
    for (int attempt = 1;; ++attempt) {
      auto answer = ask_environment();
      if (answer.environment) {
        (void)m_thread.run<void>([this, environment = std::make_shared<WvRef<wv::EnvironmentVtbl>>(
                                            std::move(answer.environment))]() -> core::Result<void> {
          m_environment = std::move(*environment);
          return core::ok();
        });
        return core::ok();
      }
      if (!profile_held(answer.result) || attempt == profile_held_attempts) {
        return runtime_failure(answer.error);
      }
      m_report("webview: the profile folder is still held by a browser that is ending (" + answer.error.message +
               "); asking again");
      std::this_thread::sleep_for(profile_held_pause);
    }
  }

  core::Result<std::unique_ptr<WebViewWindow>> open(const WebViewWindowSetup& setup) override {
    auto view = std::make_shared<PageView>();
    view->label = setup.label;
    view->address = wide(setup.address);
    view->transparent = setup.transparent;
    view->close_requested = setup.close_requested;
    view->system_changed = setup.system_changed;
    view->frame = {
        .sizing = setup.frameless && setup.resizable, .min_width = setup.min_width, .min_height = setup.min_height};
    auto made = m_thread.run<void>([this, setup, view]() -> core::Result<void> {
      if (!m_environment) return core::user_error("Microsoft Edge WebView2 Runtime 没有启动");
      forget_closed_views();
      m_views.push_back(view);
      if (setup.parent) {
        view->window = hwnd_of(*setup.parent);
        view->parented = true;
        if (!follow(*view)) return last_error("cannot follow the window the page is shown in");
        attach_unless_restarting(view);
        return core::ok();
      }
      if (auto registered = register_window_class(page_window_class, page_window_procedure,
                                                  "cannot register the pages' window class");
          !registered) {
        return registered.error();
      }
      const DWORD style = page_window_style(setup.frameless, setup.resizable);
      DWORD ex_style = 0;
      if (setup.tool_window) ex_style |= WS_EX_TOOLWINDOW;
      if (setup.topmost) ex_style |= WS_EX_TOPMOST;
      // Nothing of the window's own is drawn under a transparent page, so the desktop shows through.
      if (setup.transparent) ex_style |= WS_EX_NOREDIRECTIONBITMAP;
      view->window = ::CreateWindowExW(ex_style, page_window_class, wide(setup.title).c_str(), style, setup.rect.left,
                                       setup.rect.top, setup.rect.width(), setup.rect.height(), nullptr, nullptr,
                                       ::GetModuleHandleW(nullptr), view.get());
      if (view->window == nullptr) return last_error("cannot make the page's window");
      const Rect& r = setup.rect;
      place_client_area(view->window, {r.left, r.top, r.right, r.bottom}, SWP_NOZORDER | SWP_NOACTIVATE);
      if (setup.visible) ::ShowWindow(view->window, setup.focused ? SW_SHOW : SW_SHOWNOACTIVATE);
      attach_unless_restarting(view);
      return core::ok();
    });
    if (!made) return made.error();
    return std::unique_ptr<WebViewWindow>(std::make_unique<Win32WebViewWindow>(m_thread, std::move(view)));
  }

  // In one task on the runtime's thread: no page's view is made or closed between the closes, and a restart under
  // way is left without views to make.
  void end(std::chrono::milliseconds browser_exit_within) override {
    auto browser = m_thread.run_teardown<std::shared_ptr<Handle>>([this]() -> core::Result<std::shared_ptr<Handle>> {
      auto process = std::make_shared<Handle>(browser_process());
      m_alive.reset();
      for (const auto& open : std::exchange(m_views, {})) {
        if (const auto view = open.lock()) view->close();
      }
      m_opened_in_restart.clear();
      m_environment.reset();
      return process;
    });
    if (browser && **browser)
      (void)::WaitForSingleObject((*browser)->get(), static_cast<DWORD>(browser_exit_within.count()));
  }

  void tell(const std::string& message) override {
    ::MessageBoxW(nullptr, wide(message).c_str(), L"Orivane", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  }

 private:
  struct EnvironmentAnswer {
    wv::HResult result = 0;
    WvRef<wv::EnvironmentVtbl> environment;
    core::Error error;
  };

  // The environment asked for once, on the runtime's thread, and its answer awaited.
  EnvironmentAnswer ask_environment() {
    auto pending = std::make_shared<Pending<std::pair<wv::HResult, WvRef<wv::EnvironmentVtbl>>>>();
    auto asked = m_thread.run<void>([this, pending]() -> core::Result<void> {
      return m_runtime.create_environment(m_browser_arguments, m_user_data_folder,
                                          [pending](wv::HResult result, WvRef<wv::EnvironmentVtbl> environment) {
                                            pending->give({result, std::move(environment)});
                                          });
    });
    if (!asked) return {.error = asked.error()};
    auto answer = pending->wait();
    if (!answer) return {.error = core::Error{error_code::timeout, "它在一分钟内没有应答"}};
    if (answer->first < 0 || !answer->second) {
      return {.result = answer->first, .error = hresult_error(answer->first, could_not_start)};
    }
    return {.environment = std::move(answer->second)};
  }

  // The runtime's answers while another browser, one still ending (the earlier program's, right after a quit), holds
  // the profile folder: the environment's (either code) and a view's (busy only: an ended browser's environment
  // answers views with the invalid state, which its restart mends).
  static bool profile_held(wv::HResult result) { return result == profile_busy || result == profile_invalid_state; }

  // A view the held profile refused is asked for again after a pause, up to the attempts' number, and counts as no
  // failure until then.
  bool ask_again_for_held_profile(const std::shared_ptr<PageView>& view, wv::HResult result, int attempt,
                                  const std::shared_ptr<RestartOutcome>& restart) {
    if (result != profile_busy || ++view->held_profile_answers == profile_held_attempts) return false;
    m_report("webview: " + view->label +
             ": the profile folder is still held by a browser that is ending; asking for the view again");
    later(profile_held_pause, [this, view, request = view->controller_requests, attempt, restart] {
      if (view->closed || request != view->controller_requests) return;
      attach_controller(view, attempt, restart);
    });
    return true;
  }

  // The code stays, so that the start can tell a folder the runtime cannot write in, which installing it again does
  // not mend, from a runtime that is broken.
  static core::Error runtime_failure(const core::Error& why) {
    return core::Error{why.code, "Microsoft Edge WebView2 Runtime 没有启动：" + why.message + "。请从 " +
                                     std::string(webview_runtime_download) + " 重新安装它，再启动 Orivane。"};
  }

  // The process of the browser the open views run in, opened to wait for its end; none without a view.
  HANDLE browser_process() const {
    for (const auto& open : m_views) {
      const auto view = open.lock();
      std::uint32_t id = 0;
      if (!view || !view->webview || view->webview->get_BrowserProcessId(view->webview.get(), &id) < 0 || id == 0) {
        continue;
      }
      return ::OpenProcess(SYNCHRONIZE, FALSE, id);
    }
    return nullptr;
  }

  // While the browser is started again, the restart gives the page its view: the new browser's first views, when it
  // comes later, or its success, when the new browser asked for its views already.
  void attach_unless_restarting(const std::shared_ptr<PageView>& view) {
    if (!m_recovery->restarting()) {
      attach_controller(view, 1);
      return;
    }
    m_opened_in_restart.push_back(view);
  }

  // The restart succeeded: a page opened after its new browser asked for the views gets its own now.
  void attach_opened_in_restart() {
    for (const auto& opened : std::exchange(m_opened_in_restart, {})) {
      const auto view = opened.lock();
      if (view && !view->closed) attach_controller(view, 1);
    }
  }

  // Asks the environment for the window's controller; the page loads when it comes. Only the newest request speaks
  // for the page: a restart or a retry makes the earlier ones stale. A refusal or failure is tried once more. In a
  // restart, the view's outcome counts towards the restart's (`restart`).
  void attach_controller(const std::shared_ptr<PageView>& view, int attempt,
                         const std::shared_ptr<RestartOutcome>& restart = nullptr) {
    const int request = ++view->controller_requests;
    auto done = ControllerCompleted::make(
        wv::iid_controller_completed_handler,
        [this, view, request, attempt, restart](wv::HResult result, void* controller) -> wv::HResult {
          if (request != view->controller_requests) return 0;
          if (view->closed || (result >= 0 && controller != nullptr)) {
            if (!view->closed) set_up(view, WvRef<wv::ControllerVtbl>::share(controller));
            if (restart) restart->view_made();
            return 0;
          }
          if (ask_again_for_held_profile(view, result, attempt, restart)) return 0;
          view_failed(view, attempt,
                      hresult_error(result < 0 ? result : E_POINTER, "the WebView2 Runtime could not make it"),
                      restart);
          return 0;
        });
    const auto asked = m_environment->CreateCoreWebView2Controller(m_environment.get(), view->window, done.get());
    if (asked < 0 && !ask_again_for_held_profile(view, asked, attempt, restart)) {
      view_failed(view, attempt, hresult_error(asked, "the WebView2 Runtime refused it"), restart);
    }
  }

  void view_failed(const std::shared_ptr<PageView>& view, int attempt, const core::Error& error,
                   const std::shared_ptr<RestartOutcome>& restart) {
    auto try_again = [this, view, attempt, error] {
      m_recovery->view_failed(view->label, attempt, error, [this, view, request = view->controller_requests, attempt] {
        // A restart meanwhile gave the page a new view, or will.
        if (view->closed || request != view->controller_requests || m_recovery->restarting()) return;
        attach_controller(view, attempt + 1);
      });
    };
    if (restart) {
      restart->view_failed(error, std::move(try_again));
    } else {
      try_again();
    }
  }

  // Finds the runtime as its loader would now and loads it unless it is the one loaded: an update installs a new
  // version in a folder of its own, and the old one may be gone once no program uses it. A library loaded earlier
  // stays loaded, as the loader leaves it: objects of the old browser may still hold it.
  core::Result<void> load_runtime() {
    auto runtime = find_webview_runtime(m_files, m_registry, m_program_folder, m_overrides);
    if (!runtime) return runtime.error();
    if (runtime->library == m_runtime_library) return core::ok();
    auto library = RuntimeLibrary::load(*runtime);
    if (!library) return library.error();
    if (m_runtime) m_earlier_runtimes.push_back(std::move(m_runtime));
    m_runtime = std::move(*library);
    m_runtime_library = runtime->library;
    return core::ok();
  }

  void set_up(const std::shared_ptr<PageView>& view, WvRef<wv::ControllerVtbl> controller) {
    view->controller = std::move(controller);
    void* webview = nullptr;
    if (view->controller->get_CoreWebView2(view->controller.get(), &webview) >= 0) {
      view->webview = WvRef<wv::WebViewVtbl>(webview);
    }
    if (view->transparent) {
      if (const auto controller_2 = view->controller.query<wv::Controller2Vtbl>(wv::iid_controller_2)) {
        (void)controller_2->put_DefaultBackgroundColor(controller_2.get(), {0, 0, 0, 0});
      }
    }
    view->fit_to_window();
    if (view->webview) {
      // A renderer that died is replaced by loading the page again, in the same window; a browser that ended
      // closed every view, so all of them are made again. Only the page's current view speaks for it.
      auto failed =
          ProcessFailed::make(wv::iid_process_failed_handler, [this, view](void* sender, void* args) -> wv::HResult {
            auto kind = wv::browser_process_exited;
            const auto event = WvRef<wv::ProcessFailedEventArgsVtbl>::share(args);
            if (event) (void)event->get_ProcessFailedKind(event.get(), &kind);
            if (view->closed || !view->webview || sender != view->webview.get()) return 0;
            if (kind == wv::render_process_exited || kind == wv::render_process_unresponsive) {
              m_report("webview: " + view->label + ": the page's renderer " +
                       (kind == wv::render_process_exited ? "ended" : "stopped answering") + "; loading it again");
              (void)view->webview->Reload(view->webview.get());
            } else if (kind == wv::browser_process_exited && m_recovery) {
              m_recovery->browser_exited();
            }
            return 0;
          });
      wv::EventToken token{};
      (void)view->webview->add_ProcessFailed(view->webview.get(), failed.get(), &token);
      (void)view->webview->Navigate(view->webview.get(), view->address.c_str());
    }
    (void)view->controller->put_IsVisible(view->controller.get(), ::IsWindowVisible(view->window) ? 1 : 0);
    if (const auto pending = std::exchange(view->pending_activity, std::nullopt)) view->apply_activity(*pending);
  }

  BrowserRecovery::Steps recovery_steps(const WebViewStart& start) {
    const auto ignore = [](const std::string&) {};
    m_report = start.report ? start.report : ignore;
    return {.restart = [this](std::function<void(core::Result<void>)> done) { restart(done); },
            .later = [this](std::chrono::milliseconds delay, std::function<void()> step) { later(delay, step); },
            .report = m_report,
            .lost = start.lost ? start.lost : ignore};
  }

  // A new environment from the runtime found now, and in it a new view for every page still open, loaded with its
  // page. The restart succeeds with the first view that comes; a page whose view fails is then tried again on its
  // own. When every view fails, the restart failed.
  void restart(const std::function<void(core::Result<void>)>& recovered) {
    const auto done = [this, recovered](core::Result<void> outcome) {
      const bool succeeded = static_cast<bool>(outcome);
      recovered(std::move(outcome));
      if (succeeded) attach_opened_in_restart();
    };
    const std::string before = m_runtime_library;
    if (auto loaded = load_runtime(); !loaded) return done(loaded.error());
    if (m_runtime_library != before) m_report("webview: the browser starts from " + m_runtime_library + " now");
    const auto asked =
        m_runtime.create_environment(m_browser_arguments, m_user_data_folder,
                                     [this, done](wv::HResult result, WvRef<wv::EnvironmentVtbl> environment) {
                                       if (result < 0) return done(hresult_error(result, could_not_start));
                                       m_environment = std::move(environment);
                                       forget_closed_views();
                                       // Every page open now gets its view here, those opened in the restart too.
                                       m_opened_in_restart.clear();
                                       const auto outcome = std::make_shared<RestartOutcome>(m_views.size(), done);
                                       for (const auto& open : m_views) {
                                         const auto view = open.lock();
                                         view->webview.reset();
                                         view->controller.reset();
                                         attach_controller(view, 1, outcome);
                                       }
                                     });
    if (!asked) done(asked.error());
  }

  void forget_closed_views() {
    std::erase_if(m_views, [](const auto& view) { return view.expired() || view.lock()->closed; });
  }

  // Runs `step` on the runtime's thread after `delay`, unless the service has ended by then.
  void later(std::chrono::milliseconds delay, std::function<void()> step) {
    if (!m_timers) m_timers.emplace(core::system_clock(), "webview-timers");
    m_timers->schedule_after(delay, [this, alive = std::weak_ptr<const bool>(m_alive), step = std::move(step)] {
      (void)m_thread.post([alive, step] {
        if (alive.lock()) step();
      });
    });
  }

  Files& m_files;
  Registry& m_registry;
  Processes& m_processes;
  std::string m_program_folder;
  WebViewOverrides m_overrides;
  RuntimeLibrary m_runtime;
  std::string m_runtime_library;  // the path m_runtime was loaded from
  std::vector<RuntimeLibrary> m_earlier_runtimes;
  std::function<void(const std::string& line)> m_report;  // the log, on the runtime's thread
  std::wstring m_browser_arguments;
  std::wstring m_user_data_folder;
  WvRef<wv::EnvironmentVtbl> m_environment;
  std::vector<std::weak_ptr<PageView>> m_views;  // every page window open, on the runtime's thread
  // Pages opened while the browser restarts, for which its new browser has not been asked a view.
  std::vector<std::weak_ptr<PageView>> m_opened_in_restart;
  std::optional<BrowserRecovery> m_recovery;
  std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);  // dropped on the runtime's thread
  UiThread& m_thread;
  std::optional<core::TimerService> m_timers;
};

}  // namespace

std::unique_ptr<WebViews> make_win32_web_views(UiThread& ui, Files& files, Registry& registry, Processes& processes) {
  return std::make_unique<Win32WebViews>(ui, files, registry, processes);
}

}  // namespace orivane::platform::win32
