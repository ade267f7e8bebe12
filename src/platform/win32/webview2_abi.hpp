#pragma once
// The WebView2 runtime's COM interfaces, as far as this program uses them, written from the runtime's published
// ABI: each interface is a pointer to a table of functions whose order is the interface's declaration order,
// bases first (IUnknown's three, then every earlier version's methods). A method the program never calls is an
// opaque `Slot`: only its place counts, and one missing place would shift every later method onto a neighbour.
// tests/webview2 pins every interface id and every slot used here against a table of the published facts.
//
// Plain layout with no system header, so the table test runs on every build. x64 only: there a COM call is the
// one platform calling convention, with the object as the first argument.

#include <cstdint>

namespace orivane::platform::webview2 {

using HResult = std::int32_t;
using Bool = std::int32_t;
using Slot = void*;

struct Guid {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
};

struct Color {
  std::uint8_t a;
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
};

struct Bounds {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

struct EventToken {
  std::int64_t value;
};

enum MemoryUsageTargetLevel : std::int32_t { memory_target_normal = 0, memory_target_low = 1 };

enum ProcessFailedKind : std::int32_t {
  browser_process_exited = 0,
  render_process_exited = 1,
  render_process_unresponsive = 2,
};

struct UnknownVtbl {
  HResult (*QueryInterface)(void* self, const Guid* iid, void** object);
  std::uint32_t (*AddRef)(void* self);
  std::uint32_t (*Release)(void* self);
};

// Any interface: its first field is the table.
template <typename Vtbl>
struct Interface {
  const Vtbl* vtbl;
};

// ---- What the program implements and hands to the runtime ----

// ICoreWebView2EnvironmentOptions
struct EnvironmentOptionsVtbl {
  UnknownVtbl unknown;
  HResult (*get_AdditionalBrowserArguments)(void* self, wchar_t** value);
  HResult (*put_AdditionalBrowserArguments)(void* self, const wchar_t* value);
  HResult (*get_Language)(void* self, wchar_t** value);
  HResult (*put_Language)(void* self, const wchar_t* value);
  HResult (*get_TargetCompatibleBrowserVersion)(void* self, wchar_t** value);
  HResult (*put_TargetCompatibleBrowserVersion)(void* self, const wchar_t* value);
  HResult (*get_AllowSingleSignOnUsingOSPrimaryAccount)(void* self, Bool* value);
  HResult (*put_AllowSingleSignOnUsingOSPrimaryAccount)(void* self, Bool value);
};

// ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler
struct EnvironmentCompletedHandlerVtbl {
  UnknownVtbl unknown;
  HResult (*Invoke)(void* self, HResult result, void* environment);
};

// ICoreWebView2CreateCoreWebView2ControllerCompletedHandler
struct ControllerCompletedHandlerVtbl {
  UnknownVtbl unknown;
  HResult (*Invoke)(void* self, HResult result, void* controller);
};

// ICoreWebView2TrySuspendCompletedHandler
struct TrySuspendCompletedHandlerVtbl {
  UnknownVtbl unknown;
  HResult (*Invoke)(void* self, HResult error, Bool suspended);
};

// ICoreWebView2ProcessFailedEventHandler
struct ProcessFailedHandlerVtbl {
  UnknownVtbl unknown;
  HResult (*Invoke)(void* self, void* sender, void* args);
};

// ---- What the runtime implements ----

// ICoreWebView2ProcessFailedEventArgs
struct ProcessFailedEventArgsVtbl {
  UnknownVtbl unknown;
  HResult (*get_ProcessFailedKind)(void* self, ProcessFailedKind* kind);
};

// ICoreWebView2Environment
struct EnvironmentVtbl {
  UnknownVtbl unknown;
  HResult (*CreateCoreWebView2Controller)(void* self, void* parent_window, void* handler);
  Slot CreateWebResourceResponse;
  Slot get_BrowserVersionString;
  Slot add_NewBrowserVersionAvailable;
  Slot remove_NewBrowserVersionAvailable;
};

// ICoreWebView2Controller
struct ControllerVtbl {
  UnknownVtbl unknown;
  HResult (*get_IsVisible)(void* self, Bool* visible);
  HResult (*put_IsVisible)(void* self, Bool visible);
  HResult (*get_Bounds)(void* self, Bounds* bounds);
  HResult (*put_Bounds)(void* self, Bounds bounds);
  Slot get_ZoomFactor;
  Slot put_ZoomFactor;
  Slot add_ZoomFactorChanged;
  Slot remove_ZoomFactorChanged;
  Slot SetBoundsAndZoomFactor;
  HResult (*MoveFocus)(void* self, std::int32_t reason);
  Slot add_MoveFocusRequested;
  Slot remove_MoveFocusRequested;
  Slot add_GotFocus;
  Slot remove_GotFocus;
  Slot add_LostFocus;
  Slot remove_LostFocus;
  Slot add_AcceleratorKeyPressed;
  Slot remove_AcceleratorKeyPressed;
  Slot get_ParentWindow;
  Slot put_ParentWindow;
  HResult (*NotifyParentWindowPositionChanged)(void* self);
  HResult (*Close)(void* self);
  HResult (*get_CoreWebView2)(void* self, void** webview);
};

// ICoreWebView2Controller2 : ICoreWebView2Controller
struct Controller2Vtbl {
  ControllerVtbl controller;
  HResult (*get_DefaultBackgroundColor)(void* self, Color* color);
  HResult (*put_DefaultBackgroundColor)(void* self, Color color);
};

// ICoreWebView2: 58 methods.
struct WebViewVtbl {
  UnknownVtbl unknown;
  Slot get_Settings;
  Slot get_Source;
  HResult (*Navigate)(void* self, const wchar_t* address);
  Slot NavigateToString;
  // NavigationStarting, ContentLoading, SourceChanged, HistoryChanged, NavigationCompleted,
  // FrameNavigationStarting, FrameNavigationCompleted, ScriptDialogOpening, PermissionRequested: add and remove.
  Slot navigation_events[18];
  HResult (*add_ProcessFailed)(void* self, void* handler, EventToken* token);
  HResult (*remove_ProcessFailed)(void* self, EventToken token);
  Slot AddScriptToExecuteOnDocumentCreated;
  Slot RemoveScriptToExecuteOnDocumentCreated;
  Slot ExecuteScript;
  Slot CapturePreview;
  HResult (*Reload)(void* self);
  // PostWebMessageAsJson to CallDevToolsProtocolMethod.
  Slot messaging_methods[5];
  HResult (*get_BrowserProcessId)(void* self, std::uint32_t* id);
  // get_CanGoBack to remove_WindowCloseRequested.
  Slot later_methods[23];
};

// ICoreWebView2_2 : ICoreWebView2, 7 methods.
struct WebView2Vtbl {
  WebViewVtbl webview;
  Slot methods_2[7];
};

// ICoreWebView2_3 : ICoreWebView2_2, 5 methods.
struct WebView3Vtbl {
  WebView2Vtbl webview_2;
  HResult (*TrySuspend)(void* self, void* handler);
  HResult (*Resume)(void* self);
  Slot get_IsSuspended;
  Slot SetVirtualHostNameToFolderMapping;
  Slot ClearVirtualHostNameToFolderMapping;
};

// The methods ICoreWebView2_4 to ICoreWebView2_18 add, in order: 4, 2, 1, 1, 7, 9, 2, 3, 3, 1, 3, 4, 3, 1, 2.
inline constexpr int methods_of_versions_4_to_18 = 46;

// ICoreWebView2_19 : ICoreWebView2_18, 2 methods.
struct WebView19Vtbl {
  WebView3Vtbl webview_3;
  Slot methods_4_to_18[methods_of_versions_4_to_18];
  HResult (*get_MemoryUsageTargetLevel)(void* self, MemoryUsageTargetLevel* level);
  HResult (*put_MemoryUsageTargetLevel)(void* self, MemoryUsageTargetLevel level);
};

using EnvironmentOptions = Interface<EnvironmentOptionsVtbl>;
using EnvironmentCompletedHandler = Interface<EnvironmentCompletedHandlerVtbl>;
using ControllerCompletedHandler = Interface<ControllerCompletedHandlerVtbl>;
using TrySuspendCompletedHandler = Interface<TrySuspendCompletedHandlerVtbl>;
using ProcessFailedHandler = Interface<ProcessFailedHandlerVtbl>;
using ProcessFailedEventArgs = Interface<ProcessFailedEventArgsVtbl>;
using Environment = Interface<EnvironmentVtbl>;
using Controller = Interface<ControllerVtbl>;
using Controller2 = Interface<Controller2Vtbl>;
using WebView = Interface<WebViewVtbl>;
using WebView3 = Interface<WebView3Vtbl>;
using WebView19 = Interface<WebView19Vtbl>;

// Interface ids.
inline constexpr Guid iid_unknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr Guid iid_environment_options{
    0x2FDE08A8, 0x1E9A, 0x4766, {0x8C, 0x05, 0x95, 0xA9, 0xCE, 0xB9, 0xD1, 0xC5}};
inline constexpr Guid iid_environment_completed_handler{
    0x4E8A3389, 0xC9D8, 0x4BD2, {0xB6, 0xB5, 0x12, 0x4F, 0xEE, 0x6C, 0xC1, 0x4D}};
inline constexpr Guid iid_controller_completed_handler{
    0x6C4819F3, 0xC9B7, 0x4260, {0x81, 0x27, 0xC9, 0xF5, 0xBD, 0xE7, 0xF6, 0x8C}};
inline constexpr Guid iid_try_suspend_completed_handler{
    0x00F206A7, 0x9D17, 0x4605, {0x91, 0xF6, 0x4E, 0x8E, 0x4D, 0xE1, 0x92, 0xE3}};
inline constexpr Guid iid_process_failed_handler{
    0x79E0AEA4, 0x990B, 0x42D9, {0xAA, 0x1D, 0x0F, 0xCC, 0x2E, 0x5B, 0xC7, 0xF1}};
inline constexpr Guid iid_process_failed_event_args{
    0x8155A9A4, 0x1474, 0x4A86, {0x8C, 0xAE, 0x15, 0x1B, 0x0F, 0xA6, 0xB8, 0xCA}};
inline constexpr Guid iid_environment{0xB96D755E, 0x0319, 0x4E92, {0xA2, 0x96, 0x23, 0x43, 0x6F, 0x46, 0xA1, 0xFC}};
inline constexpr Guid iid_controller{0x4D00C0D1, 0x9434, 0x4EB6, {0x80, 0x78, 0x86, 0x97, 0xA5, 0x60, 0x33, 0x4F}};
inline constexpr Guid iid_controller_2{0xC979903E, 0xD4CA, 0x4228, {0x92, 0xEB, 0x47, 0xEE, 0x3F, 0xA9, 0x6E, 0xAB}};
inline constexpr Guid iid_webview{0x76ECEACB, 0x0462, 0x4D94, {0xAC, 0x83, 0x42, 0x3A, 0x67, 0x93, 0x77, 0x5E}};
inline constexpr Guid iid_webview_3{0xA0D6DF20, 0x3B92, 0x416D, {0xAA, 0x0C, 0x43, 0x7A, 0x9C, 0x72, 0x78, 0x57}};
inline constexpr Guid iid_webview_19{0x6921F954, 0x79B0, 0x437F, {0xA9, 0x97, 0xC8, 0x58, 0x11, 0x89, 0x7C, 0x68}};

inline bool same_guid(const Guid& a, const Guid& b) {
  if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.data4[i] != b.data4[i]) return false;
  }
  return true;
}

// The loader library's entry (WebView2Loader.dll): CreateCoreWebView2EnvironmentWithOptions.
using CreateEnvironmentWithOptions = HResult(const wchar_t* browser_folder, const wchar_t* user_data_folder,
                                             void* options, void* handler);
// The runtime's own entry (EmbeddedBrowserWebView.dll), which the loader calls after finding it:
// CreateWebViewEnvironmentWithOptionsInternal, told which kind of runtime it is.
enum RuntimeKind : std::int32_t { runtime_installed = 0, runtime_fixed_version = 1 };
using CreateEnvironmentInternal = HResult(Bool check_running_instance, RuntimeKind runtime_kind,
                                          const wchar_t* user_data_folder, void* options, void* handler);

}  // namespace orivane::platform::webview2
