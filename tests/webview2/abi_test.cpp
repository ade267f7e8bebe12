// The WebView2 interfaces the program declares itself, against the runtime's published facts: every interface id,
// and the place of every method called, counted from IUnknown through every base version's methods.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/win32/webview2_abi.hpp"

namespace orivane::platform::webview2 {
namespace {

std::string guid_text(const Guid& guid) {
  char text[40];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.data1, guid.data2,
                guid.data3, guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                guid.data4[6], guid.data4[7]);
  return text;
}

TEST(WebView2Abi, EveryInterfaceIdIsThePublishedOne) {
  struct Case {
    const char* interface_name;
    const Guid& declared;
    const char* published;
  } cases[] = {
      {"IUnknown", iid_unknown, "00000000-0000-0000-C000-000000000046"},
      {"ICoreWebView2EnvironmentOptions", iid_environment_options, "2FDE08A8-1E9A-4766-8C05-95A9CEB9D1C5"},
      {"ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler", iid_environment_completed_handler,
       "4E8A3389-C9D8-4BD2-B6B5-124FEE6CC14D"},
      {"ICoreWebView2CreateCoreWebView2ControllerCompletedHandler", iid_controller_completed_handler,
       "6C4819F3-C9B7-4260-8127-C9F5BDE7F68C"},
      {"ICoreWebView2TrySuspendCompletedHandler", iid_try_suspend_completed_handler,
       "00F206A7-9D17-4605-91F6-4E8E4DE192E3"},
      {"ICoreWebView2ProcessFailedEventHandler", iid_process_failed_handler, "79E0AEA4-990B-42D9-AA1D-0FCC2E5BC7F1"},
      {"ICoreWebView2ProcessFailedEventArgs", iid_process_failed_event_args, "8155A9A4-1474-4A86-8CAE-151B0FA6B8CA"},
      {"ICoreWebView2Environment", iid_environment, "B96D755E-0319-4E92-A296-23436F46A1FC"},
      {"ICoreWebView2Controller", iid_controller, "4D00C0D1-9434-4EB6-8078-8697A560334F"},
      {"ICoreWebView2Controller2", iid_controller_2, "C979903E-D4CA-4228-92EB-47EE3FA96EAB"},
      {"ICoreWebView2", iid_webview, "76ECEACB-0462-4D94-AC83-423A6793775E"},
      {"ICoreWebView2_3", iid_webview_3, "A0D6DF20-3B92-416D-AA0C-437A9C727857"},
      {"ICoreWebView2_19", iid_webview_19, "6921F954-79B0-437F-A997-C85811897C68"},
  };
  for (const auto& c : cases) EXPECT_EQ(guid_text(c.declared), c.published) << c.interface_name;
}

// A method's place in its interface's table: IUnknown holds 0 to 2.
#define SLOT_OF(vtbl, method) static_cast<int>(offsetof(vtbl, method) / sizeof(void*))

TEST(WebView2Abi, EveryCalledMethodSitsInItsPublishedSlot) {
  // Published method counts: ICoreWebView2 58, _2 7, _3 5, _4 to _18 together 46; ICoreWebView2Controller 23.
  struct Case {
    const char* method;
    int declared;
    int published;
  } cases[] = {
      {"IUnknown::QueryInterface", SLOT_OF(UnknownVtbl, QueryInterface), 0},
      {"IUnknown::Release", SLOT_OF(UnknownVtbl, Release), 2},
      {"ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments",
       SLOT_OF(EnvironmentOptionsVtbl, get_AdditionalBrowserArguments), 3},
      {"ICoreWebView2EnvironmentOptions::get_Language", SLOT_OF(EnvironmentOptionsVtbl, get_Language), 5},
      {"ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion",
       SLOT_OF(EnvironmentOptionsVtbl, get_TargetCompatibleBrowserVersion), 7},
      {"ICoreWebView2EnvironmentOptions::put_AllowSingleSignOnUsingOSPrimaryAccount",
       SLOT_OF(EnvironmentOptionsVtbl, put_AllowSingleSignOnUsingOSPrimaryAccount), 10},
      {"ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler::Invoke",
       SLOT_OF(EnvironmentCompletedHandlerVtbl, Invoke), 3},
      {"ICoreWebView2CreateCoreWebView2ControllerCompletedHandler::Invoke",
       SLOT_OF(ControllerCompletedHandlerVtbl, Invoke), 3},
      {"ICoreWebView2TrySuspendCompletedHandler::Invoke", SLOT_OF(TrySuspendCompletedHandlerVtbl, Invoke), 3},
      {"ICoreWebView2ProcessFailedEventHandler::Invoke", SLOT_OF(ProcessFailedHandlerVtbl, Invoke), 3},
      {"ICoreWebView2ProcessFailedEventArgs::get_ProcessFailedKind",
       SLOT_OF(ProcessFailedEventArgsVtbl, get_ProcessFailedKind), 3},
      {"ICoreWebView2Environment::CreateCoreWebView2Controller", SLOT_OF(EnvironmentVtbl, CreateCoreWebView2Controller),
       3},
      {"ICoreWebView2Controller::put_IsVisible", SLOT_OF(ControllerVtbl, put_IsVisible), 4},
      {"ICoreWebView2Controller::put_Bounds", SLOT_OF(ControllerVtbl, put_Bounds), 6},
      {"ICoreWebView2Controller::MoveFocus", SLOT_OF(ControllerVtbl, MoveFocus), 12},
      {"ICoreWebView2Controller::NotifyParentWindowPositionChanged",
       SLOT_OF(ControllerVtbl, NotifyParentWindowPositionChanged), 23},
      {"ICoreWebView2Controller::Close", SLOT_OF(ControllerVtbl, Close), 24},
      {"ICoreWebView2Controller::get_CoreWebView2", SLOT_OF(ControllerVtbl, get_CoreWebView2), 25},
      {"ICoreWebView2Controller2::put_DefaultBackgroundColor", SLOT_OF(Controller2Vtbl, put_DefaultBackgroundColor),
       27},
      {"ICoreWebView2::Navigate", SLOT_OF(WebViewVtbl, Navigate), 5},
      {"ICoreWebView2::add_ProcessFailed", SLOT_OF(WebViewVtbl, add_ProcessFailed), 25},
      {"ICoreWebView2::remove_ProcessFailed", SLOT_OF(WebViewVtbl, remove_ProcessFailed), 26},
      {"ICoreWebView2::Reload", SLOT_OF(WebViewVtbl, Reload), 31},
      {"ICoreWebView2::get_BrowserProcessId", SLOT_OF(WebViewVtbl, get_BrowserProcessId), 37},
      {"ICoreWebView2_3::TrySuspend", SLOT_OF(WebView3Vtbl, TrySuspend), 68},
      {"ICoreWebView2_3::Resume", SLOT_OF(WebView3Vtbl, Resume), 69},
      {"ICoreWebView2_19::get_MemoryUsageTargetLevel", SLOT_OF(WebView19Vtbl, get_MemoryUsageTargetLevel), 119},
      {"ICoreWebView2_19::put_MemoryUsageTargetLevel", SLOT_OF(WebView19Vtbl, put_MemoryUsageTargetLevel), 120},
  };
  for (const auto& c : cases) EXPECT_EQ(c.declared, c.published) << c.method;
  // The tables end where the interfaces end, so a later version extends them without overlap.
  EXPECT_EQ(sizeof(WebViewVtbl) / sizeof(void*), 3u + 58u);
  EXPECT_EQ(sizeof(ControllerVtbl) / sizeof(void*), 3u + 23u);
  EXPECT_EQ(sizeof(WebView19Vtbl) / sizeof(void*), 3u + 118u);
}

TEST(WebView2Abi, EveryValueTheProgramSendsOrReadsIsThePublishedOne) {
  // COREWEBVIEW2_PROCESS_FAILED_KIND; and the runtime kinds the loader hands the runtime's own entry.
  EXPECT_EQ(browser_process_exited, 0);
  EXPECT_EQ(render_process_exited, 1);
  EXPECT_EQ(render_process_unresponsive, 2);
  EXPECT_EQ(runtime_installed, 0);
  EXPECT_EQ(runtime_fixed_version, 1);
}

}  // namespace
}  // namespace orivane::platform::webview2
