// A stand-in for the installed WebView2 runtime, for the tests of the page host under Wine, where the real runtime
// cannot run. It implements the interfaces the host calls (src/platform/win32/webview2_abi.hpp), answers the
// asynchronous calls later through the calling thread's messages as the runtime does, and appends one line per
// call to "calls.log" in the profile folder the host gives it, each opened by the title of the window concerned;
// each environment's line is followed by the version folder the library was loaded from. A page whose address
// holds "renderer-dies" loses its renderer right after it starts loading; FakeWebView2FailViews makes the next
// views asked for fail, refused at once or in their answer; FakeWebView2HoldViews holds the answers of the views asked
// for until it is called again with false, as a busy browser keeps a restart waiting. As the runtime does,
// it refuses an environment whose options name no target version; the environment it hands back is reached through
// QueryInterface. FakeWebView2EndBrowser ends its "browser":
// every web view hears that the browser process exited, and the old environment refuses new views from then on. A
// file "end-browser" in the profile folder does the same for a test in another process (its text: how many of the
// next environments fail). FakeWebView2HoldProfile has the next environments and views answer as they do while another
// browser still holds the profile folder; FakeWebView2SetBrowserProcess names the process the browser says it runs in.

// clang-format off
#include <windows.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/webview2_abi.hpp"

namespace wv = orivane::platform::webview2;

namespace {

constexpr wv::HResult not_implemented = static_cast<wv::HResult>(0x80004001);   // E_NOTIMPL
constexpr wv::HResult no_interface = static_cast<wv::HResult>(0x80004002);      // E_NOINTERFACE
constexpr wv::HResult invalid_argument = static_cast<wv::HResult>(0x80070057);  // E_INVALIDARG
constexpr wv::HResult failed = static_cast<wv::HResult>(0x80004005);            // E_FAIL
// HRESULT_FROM_WIN32(ERROR_INVALID_STATE): what an environment whose browser ended answers.
constexpr wv::HResult invalid_state = static_cast<wv::HResult>(0x8007139F);

std::mutex log_lock;
std::wstring log_path;

void record(const std::string& line) {
  std::lock_guard guard(log_lock);
  std::ofstream(log_path.c_str(), std::ios::app | std::ios::binary) << line << '\n';
}

std::string narrow(const wchar_t* text) {
  if (text == nullptr) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 1 ? size - 1 : 0, '\0');
  if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

std::string title_of(HWND window) {
  wchar_t title[256] = {};
  ::GetWindowTextW(window, title, 256);
  return narrow(title);
}

// Later, on the thread that asked: a message to a hidden window of that thread.
constexpr UINT run_later_message = WM_APP + 7;

LRESULT CALLBACK later_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == run_later_message) {
    auto* work = reinterpret_cast<std::function<void()>*>(lparam);
    (*work)();
    delete work;
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

HWND later_window() {
  thread_local HWND window = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = later_procedure;
    window_class.hInstance = ::GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"FakeWebView2Later";
    ::RegisterClassW(&window_class);
    return ::CreateWindowExW(0, L"FakeWebView2Later", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
  }();
  return window;
}

void post_to(HWND window, std::function<void()> work) {
  ::PostMessageW(window, run_later_message, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(work))));
}

void later(std::function<void()> work) { post_to(later_window(), std::move(work)); }

// The process the "browser" says it runs in, as the tests choose it (none: 0).
std::atomic<std::uint32_t> browser_process_id{0};

// The profile folder held by another browser that is still ending: the next environments asked for answer
// HRESULT_FROM_WIN32(ERROR_INVALID_STATE), and the next views HRESULT_FROM_WIN32(ERROR_BUSY), as the runtime does.
constexpr wv::HResult busy = static_cast<wv::HResult>(0x800700AA);
std::atomic<int> environments_held{0};
std::atomic<int> views_held{0};

// Views the tests ask to fail: the next ones asked for are refused at once, then the next ones fail in their answer.
std::atomic<int> views_to_refuse{0};
std::atomic<int> views_to_fail{0};

// Takes one from `count` when it is above 0.
bool take_one(std::atomic<int>& count) {
  int left = count.load();
  while (left > 0 && !count.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

// While set, the views' answers wait in `held_views` (runtime thread only) until the hold ends.
bool holding_views = false;
std::vector<std::function<void()>> held_views;

// The answer to a view asked for: later, or once the hold ends.
void answer_view(std::function<void()> answer) {
  if (holding_views) {
    held_views.push_back(std::move(answer));
  } else {
    later(std::move(answer));
  }
}

// The "browser": its generation grows with every environment made; the views of an ended one are dead.
std::atomic<HWND> runtime_thread_window{nullptr};
int browser_generation = 0;      // runtime thread only
int ended_generation = 0;        // runtime thread only
int environments_to_refuse = 0;  // runtime thread only

const wv::UnknownVtbl& unknown(void* object) { return *static_cast<wv::Interface<wv::UnknownVtbl>*>(object)->vtbl; }
void add_ref(void* object) { unknown(object).AddRef(object); }
void release(void* object) { unknown(object).Release(object); }

template <typename Vtbl, typename... Args>
void invoke(void* handler, Args... args) {
  static_cast<wv::Interface<Vtbl>*>(handler)->vtbl->Invoke(handler, args...);
}

wv::HResult unused_method(void*) { return not_implemented; }

template <std::size_t count>
void fill_unused(wv::Slot (&slots)[count]) {
  for (auto& slot : slots) slot = reinterpret_cast<wv::Slot>(&unused_method);
}

// A runtime object: its one table first (every interface it answers to extends the first), then its count. One
// that leads to another object for an interface says so in `other_object`.
template <typename Self, typename Vtbl>
struct Object {
  const Vtbl* vtbl = &Self::table();
  std::atomic<std::uint32_t> references{1};

  static Self& of(void* self) { return *static_cast<Self*>(self); }
  static wv::HResult query_interface(void* self, const wv::Guid* iid, void** out) {
    if (wv::same_guid(*iid, wv::iid_unknown) || Self::answers_to(*iid)) {
      of(self).references.fetch_add(1);
      *out = self;
      return 0;
    }
    if constexpr (requires(Self & object) { object.other_object(*iid); }) {
      if (void* other = of(self).other_object(*iid)) {
        add_ref(other);
        *out = other;
        return 0;
      }
    }
    *out = nullptr;
    return no_interface;
  }
  static std::uint32_t add_reference(void* self) { return of(self).references.fetch_add(1) + 1; }
  static std::uint32_t release_reference(void* self) {
    const std::uint32_t left = of(self).references.fetch_sub(1) - 1;
    if (left == 0) delete &of(self);
    return left;
  }
  static constexpr wv::UnknownVtbl unknown_table{&query_interface, &add_reference, &release_reference};
};

struct ProcessFailedArgs : Object<ProcessFailedArgs, wv::ProcessFailedEventArgsVtbl> {
  wv::ProcessFailedKind kind = wv::render_process_exited;

  static bool answers_to(const wv::Guid& iid) { return wv::same_guid(iid, wv::iid_process_failed_event_args); }
  static const wv::ProcessFailedEventArgsVtbl& table() {
    static const wv::ProcessFailedEventArgsVtbl made{unknown_table, [](void* self, wv::ProcessFailedKind* kind) {
                                                       *kind = of(self).kind;
                                                       return wv::HResult{0};
                                                     }};
    return made;
  }
};

struct WebView;
std::mutex live_lock;
std::set<WebView*> live_webviews;

struct WebView : Object<WebView, wv::WebView19Vtbl> {
  std::string window;
  int generation = 0;  // its environment's
  void* process_failed = nullptr;
  WebView() {
    std::lock_guard guard(live_lock);
    live_webviews.insert(this);
  }
  ~WebView() {
    {
      std::lock_guard guard(live_lock);
      live_webviews.erase(this);
    }
    if (process_failed != nullptr) release(process_failed);
  }

  void say(const std::string& what) const { record(window + ": " + what); }
  void fail(wv::ProcessFailedKind kind) {
    if (process_failed == nullptr) return;
    auto* args = new ProcessFailedArgs;
    args->kind = kind;
    invoke<wv::ProcessFailedHandlerVtbl>(process_failed, static_cast<void*>(this), static_cast<void*>(args));
    release(args);
  }
  static bool answers_to(const wv::Guid& iid) {
    return wv::same_guid(iid, wv::iid_webview) || wv::same_guid(iid, wv::iid_webview_3) ||
           wv::same_guid(iid, wv::iid_webview_19);
  }
  static const wv::WebView19Vtbl& table() {
    static const wv::WebView19Vtbl made = [] {
      wv::WebView19Vtbl t{};
      auto& base = t.webview_3.webview_2.webview;
      base.unknown = unknown_table;
      base.get_Settings = base.get_Source = base.NavigateToString = reinterpret_cast<wv::Slot>(&unused_method);
      fill_unused(base.navigation_events);
      base.AddScriptToExecuteOnDocumentCreated = base.RemoveScriptToExecuteOnDocumentCreated = base.ExecuteScript =
          base.CapturePreview = reinterpret_cast<wv::Slot>(&unused_method);
      fill_unused(base.messaging_methods);
      fill_unused(base.later_methods);
      fill_unused(t.webview_3.webview_2.methods_2);
      t.webview_3.get_IsSuspended = t.webview_3.SetVirtualHostNameToFolderMapping =
          t.webview_3.ClearVirtualHostNameToFolderMapping = reinterpret_cast<wv::Slot>(&unused_method);
      fill_unused(t.methods_4_to_18);
      base.get_BrowserProcessId = [](void* self, std::uint32_t* id) -> wv::HResult {
        of(self).say("get_BrowserProcessId");
        *id = browser_process_id;
        return 0;
      };
      base.Navigate = [](void* self, const wchar_t* address) -> wv::HResult {
        const std::string text = narrow(address);
        of(self).say("Navigate " + text);
        if (text.find("renderer-dies") != std::string::npos) {
          add_ref(self);
          later([self] {
            of(self).fail(wv::render_process_exited);
            release(self);
          });
        }
        return 0;
      };
      base.add_ProcessFailed = [](void* self, void* handler, wv::EventToken* token) -> wv::HResult {
        of(self).say("add_ProcessFailed");
        add_ref(handler);
        if (of(self).process_failed != nullptr) release(of(self).process_failed);
        of(self).process_failed = handler;
        token->value = 1;
        return 0;
      };
      base.remove_ProcessFailed = [](void* self, wv::EventToken) -> wv::HResult {
        if (of(self).process_failed != nullptr) release(std::exchange(of(self).process_failed, nullptr));
        return 0;
      };
      base.Reload = [](void* self) -> wv::HResult {
        of(self).say("Reload");
        return 0;
      };
      t.webview_3.Resume = [](void* self) -> wv::HResult {
        of(self).say("Resume");
        return 0;
      };
      t.webview_3.TrySuspend = [](void* self, void* handler) -> wv::HResult {
        of(self).say("TrySuspend");
        add_ref(handler);
        later([handler] {
          invoke<wv::TrySuspendCompletedHandlerVtbl>(handler, wv::HResult{0}, wv::Bool{1});
          release(handler);
        });
        return 0;
      };
      t.get_MemoryUsageTargetLevel = [](void*, wv::MemoryUsageTargetLevel* level) -> wv::HResult {
        *level = wv::memory_target_normal;
        return 0;
      };
      t.put_MemoryUsageTargetLevel = [](void* self, wv::MemoryUsageTargetLevel level) -> wv::HResult {
        of(self).say("MemoryUsageTargetLevel " + std::to_string(level));
        return 0;
      };
      return t;
    }();
    return made;
  }
};

struct Controller : Object<Controller, wv::Controller2Vtbl> {
  HWND parent = nullptr;
  WebView* webview = nullptr;
  ~Controller() {
    if (webview != nullptr) release(webview);
  }

  void say(const std::string& what) const { record(title_of(parent) + ": " + what); }
  static bool answers_to(const wv::Guid& iid) {
    return wv::same_guid(iid, wv::iid_controller) || wv::same_guid(iid, wv::iid_controller_2);
  }
  static const wv::Controller2Vtbl& table() {
    static const wv::Controller2Vtbl made = [] {
      wv::Controller2Vtbl t{};
      auto& c = t.controller;
      c.unknown = unknown_table;
      for (wv::Slot* slot :
           {&c.get_ZoomFactor, &c.put_ZoomFactor, &c.add_ZoomFactorChanged, &c.remove_ZoomFactorChanged,
            &c.SetBoundsAndZoomFactor, &c.add_MoveFocusRequested, &c.remove_MoveFocusRequested, &c.add_GotFocus,
            &c.remove_GotFocus, &c.add_LostFocus, &c.remove_LostFocus, &c.add_AcceleratorKeyPressed,
            &c.remove_AcceleratorKeyPressed, &c.get_ParentWindow, &c.put_ParentWindow}) {
        *slot = reinterpret_cast<wv::Slot>(&unused_method);
      }
      c.get_IsVisible = [](void*, wv::Bool* visible) -> wv::HResult {
        *visible = 1;
        return 0;
      };
      c.put_IsVisible = [](void* self, wv::Bool visible) -> wv::HResult {
        of(self).say("IsVisible " + std::to_string(visible));
        return 0;
      };
      c.get_Bounds = [](void*, wv::Bounds* bounds) -> wv::HResult {
        *bounds = {};
        return 0;
      };
      c.put_Bounds = [](void* self, wv::Bounds b) -> wv::HResult {
        of(self).say("Bounds " + std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) +
                     "," + std::to_string(b.bottom));
        return 0;
      };
      c.MoveFocus = [](void* self, std::int32_t) -> wv::HResult {
        of(self).say("MoveFocus");
        return 0;
      };
      c.NotifyParentWindowPositionChanged = [](void* self) -> wv::HResult {
        of(self).say("NotifyParentWindowPositionChanged");
        return 0;
      };
      c.Close = [](void* self) -> wv::HResult {
        of(self).say("Close");
        return 0;
      };
      c.get_CoreWebView2 = [](void* self, void** out) -> wv::HResult {
        add_ref(of(self).webview);
        *out = of(self).webview;
        return 0;
      };
      t.get_DefaultBackgroundColor = [](void*, wv::Color* color) -> wv::HResult {
        *color = {255, 255, 255, 255};
        return 0;
      };
      t.put_DefaultBackgroundColor = [](void* self, wv::Color color) -> wv::HResult {
        of(self).say("DefaultBackgroundColor " + std::to_string(color.a) + "," + std::to_string(color.r) + "," +
                     std::to_string(color.g) + "," + std::to_string(color.b));
        return 0;
      };
      return t;
    }();
    return made;
  }
};

struct Environment : Object<Environment, wv::EnvironmentVtbl> {
  int generation = browser_generation;

  static bool answers_to(const wv::Guid& iid) { return wv::same_guid(iid, wv::iid_environment); }
  static const wv::EnvironmentVtbl& table() {
    static const wv::EnvironmentVtbl made = [] {
      wv::EnvironmentVtbl t{};
      t.unknown = unknown_table;
      t.CreateWebResourceResponse = t.get_BrowserVersionString = t.add_NewBrowserVersionAvailable =
          t.remove_NewBrowserVersionAvailable = reinterpret_cast<wv::Slot>(&unused_method);
      t.CreateCoreWebView2Controller = [](void* self, void* parent, void* handler) -> wv::HResult {
        if (of(self).generation <= ended_generation) {
          record(title_of(static_cast<HWND>(parent)) + ": CreateCoreWebView2Controller refused, the browser ended");
          return invalid_state;
        }
        if (take_one(views_held)) {
          record(title_of(static_cast<HWND>(parent)) + ": CreateCoreWebView2Controller busy, the profile is held");
          add_ref(handler);
          later([handler] {
            invoke<wv::ControllerCompletedHandlerVtbl>(handler, busy, static_cast<void*>(nullptr));
            release(handler);
          });
          return 0;
        }
        if (take_one(views_to_refuse)) {
          record(title_of(static_cast<HWND>(parent)) + ": CreateCoreWebView2Controller refused");
          return failed;
        }
        if (take_one(views_to_fail)) {
          record(title_of(static_cast<HWND>(parent)) + ": CreateCoreWebView2Controller failing");
          add_ref(handler);
          later([handler] {
            invoke<wv::ControllerCompletedHandlerVtbl>(handler, failed, static_cast<void*>(nullptr));
            release(handler);
          });
          return 0;
        }
        auto* controller = new Controller;
        controller->parent = static_cast<HWND>(parent);
        controller->webview = new WebView;
        controller->webview->generation = of(self).generation;
        controller->webview->window = title_of(controller->parent);
        controller->say("CreateCoreWebView2Controller");
        add_ref(handler);
        answer_view([handler, controller] {
          invoke<wv::ControllerCompletedHandlerVtbl>(handler, wv::HResult{0}, static_cast<void*>(controller));
          release(controller);
          release(handler);
        });
        return 0;
      };
      return t;
    }();
    return made;
  }
};

// What the entry hands back: an object that leads to the environment only through QueryInterface, so a host that
// takes it for the environment itself calls a slot that only says so.
struct HandedEnvironmentVtbl {
  wv::UnknownVtbl unknown;
  wv::HResult (*taken_for_the_environment)(void* self, void*, void*);
};
struct HandedEnvironment : Object<HandedEnvironment, HandedEnvironmentVtbl> {
  Environment* environment;

  explicit HandedEnvironment(Environment* inner) : environment(inner) { add_ref(inner); }
  ~HandedEnvironment() { release(environment); }

  static bool answers_to(const wv::Guid&) { return false; }
  void* other_object(const wv::Guid& iid) const {
    return wv::same_guid(iid, wv::iid_environment) ? environment : nullptr;
  }
  static const HandedEnvironmentVtbl& table() {
    static constexpr HandedEnvironmentVtbl made{unknown_table, &taken};
    return made;
  }
  static wv::HResult taken(void*, void*, void*) {
    record("runtime: the environment was used without asking for its interface");
    return not_implemented;
  }
};

// One text of the options, through its getter; none when the getter answers null.
using TextGetter = wv::HResult (*)(void* self, wchar_t** value);
std::optional<std::string> option_text(void* options, TextGetter getter) {
  wchar_t* value = nullptr;
  if (getter(options, &value) < 0 || value == nullptr) return std::nullopt;
  std::string text = narrow(value);
  ::CoTaskMemFree(value);
  return text;
}

// The version folder this library was loaded from (<version>\EBWebView\x64\<library>), as an install lays it out.
std::string own_version() {
  HMODULE self = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&own_version), &self);
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(self, path, MAX_PATH);
  std::wstring folder = path;
  for (int up = 0; up < 3; ++up) folder.resize(std::min(folder.find_last_of(L'\\'), folder.size()));
  return narrow(folder.substr(folder.find_last_of(L'\\') + 1).c_str());
}

// Ends the browser on the runtime's thread: every web view of it hears so, and its environment is dead.
void end_browser(int refuse_next_environments) {
  ended_generation = browser_generation;
  environments_to_refuse = refuse_next_environments;
  record("runtime: browser ended");
  std::vector<WebView*> dying;
  {
    std::lock_guard guard(live_lock);
    for (WebView* webview : live_webviews) {
      if (webview->generation > ended_generation) continue;
      add_ref(webview);
      dying.push_back(webview);
    }
  }
  for (WebView* webview : dying) {
    webview->fail(wv::browser_process_exited);
    release(webview);
  }
}

// Another process's test asks for the browser's end through a file in the profile folder, looked for twice a
// second on the runtime's thread.
std::wstring end_request_path;  // runtime thread only

void CALLBACK look_for_end_request(HWND, UINT, UINT_PTR, DWORD) {
  std::ifstream request(end_request_path.c_str());
  if (!request) return;
  int refused = 0;
  request >> refused;
  request.close();
  ::DeleteFileW(end_request_path.c_str());
  end_browser(refused);
}

}  // namespace

// The installed runtime's entry, as the loader finds it.
extern "C" __declspec(dllexport) wv::HResult
    CreateWebViewEnvironmentWithOptionsInternal(wv::Bool, std::int32_t runtime_kind, const wchar_t* user_data_folder,
                                                void* options, void* handler) {
  {
    std::lock_guard guard(log_lock);
    log_path = std::wstring(user_data_folder != nullptr ? user_data_folder : L".") + L"\\calls.log";
  }
  ::CreateDirectoryW(user_data_folder, nullptr);
  runtime_thread_window = later_window();
  end_request_path = std::wstring(user_data_folder != nullptr ? user_data_folder : L".") + L"\\end-browser";
  ::SetTimer(later_window(), 1, 500, &look_for_end_request);
  std::optional<std::string> arguments;
  std::optional<std::string> target;
  std::optional<std::string> language;
  if (options != nullptr) {
    const auto& table = *static_cast<wv::EnvironmentOptions*>(options)->vtbl;
    arguments = option_text(options, table.get_AdditionalBrowserArguments);
    target = option_text(options, table.get_TargetCompatibleBrowserVersion);
    language = option_text(options, table.get_Language);
  }
  record("runtime: environment kind " + std::to_string(runtime_kind) + " arguments " + arguments.value_or("") +
         " target " + target.value_or("(none)") + " language " + language.value_or("(none)"));
  record("runtime: version " + own_version());
  if (!target || target->empty()) return invalid_argument;
  add_ref(handler);
  if (take_one(environments_held)) {
    later([handler] {
      record("runtime: environment answered: the profile is held");
      invoke<wv::EnvironmentCompletedHandlerVtbl>(handler, invalid_state, static_cast<void*>(nullptr));
      release(handler);
    });
    return 0;
  }
  const bool refused = environments_to_refuse > 0;
  if (refused) --environments_to_refuse;
  if (!refused) ++browser_generation;
  later([handler, refused] {
    if (refused) {
      record("runtime: environment refused");
      invoke<wv::EnvironmentCompletedHandlerVtbl>(handler, failed, static_cast<void*>(nullptr));
    } else {
      auto* environment = new Environment;
      auto* handed = new HandedEnvironment(environment);
      release(environment);
      invoke<wv::EnvironmentCompletedHandlerVtbl>(handler, wv::HResult{0}, static_cast<void*>(handed));
      release(handed);
    }
    release(handler);
  });
  return 0;
}

// For the tests: of the next views asked for, the first `refused_at_once` are refused by the call itself, and the
// `failed_later` after them fail in their answer.
extern "C" __declspec(dllexport) void FakeWebView2FailViews(int refused_at_once, int failed_later) {
  views_to_refuse = refused_at_once;
  views_to_fail = failed_later;
}

// For the tests: ends the browser, as a crash of the runtime's browser process would, on the runtime's thread;
// the next `refuse_next_environments` environments asked for then fail.
// For the tests: holds the answers of the views asked for from now on, or (false) gives those held, on the runtime's
// thread.
extern "C" __declspec(dllexport) void FakeWebView2HoldViews(bool hold) {
  if (HWND window = runtime_thread_window.load()) {
    post_to(window, [hold] {
      holding_views = hold;
      if (!hold) {
        for (auto& answer : std::exchange(held_views, {})) later(std::move(answer));
      }
    });
  }
}

// For the tests: the profile folder is held by a browser still ending for the next `environments` environments and
// the next `views` views asked for.
extern "C" __declspec(dllexport) void FakeWebView2HoldProfile(int environments, int views) {
  environments_held = environments;
  views_held = views;
}

// For the tests: the process the "browser" says it runs in.
extern "C" __declspec(dllexport) void FakeWebView2SetBrowserProcess(std::uint32_t id) { browser_process_id = id; }

extern "C" __declspec(dllexport) void FakeWebView2EndBrowser(int refuse_next_environments) {
  if (HWND window = runtime_thread_window.load()) {
    post_to(window, [refuse_next_environments] { end_browser(refuse_next_environments); });
  }
}
