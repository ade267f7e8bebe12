// Finding the WebView2 runtime as its loader does: the loader beside the program first, then a fixed-version runtime
// named in the environment, then the installed runtime's folder in its ClientState key (per user first), then its
// older registration, and otherwise a message that names what to install and where.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/webview_runtime.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

constexpr const char* program_folder = "C:\\Program Files\\Orivane";
constexpr const char* machine_key =
    "SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const char* user_key = "Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const char* runtime_folder = "C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application";
constexpr const char* machine_state_key =
    "SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const char* user_state_key =
    "Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const char* user_runtime_folder = "C:\\Users\\user\\AppData\\Local\\Microsoft\\EdgeWebView\\Application";

struct Registered {
  RegistryRoot root;
  const char* key;
  const char* version;
  bool library_present = true;
};

void register_runtime(SimWorld& sim, const Registered& runtime) {
  auto& registry = sim.platform().registry;
  ASSERT_TRUE(registry.write(runtime.root, runtime.key, "pv", RegistryValue::string(runtime.version)));
  ASSERT_TRUE(registry.write(runtime.root, runtime.key, "location", RegistryValue::string(runtime_folder)));
  if (runtime.library_present) {
    sim.put(std::string(runtime_folder) + "\\" + runtime.version + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll",
            "MZ");
  }
}

std::string installed_library(const char* version) {
  return std::string(runtime_folder) + "\\" + version + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
}

std::string library_in(const std::string& folder) { return folder + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"; }

// A runtime's folder in the `EBWebView` value of its ClientState key, as the updater writes it.
struct InState {
  RegistryRoot root;
  const char* key;
  std::string folder;
  bool library_present = true;
};

void register_state(SimWorld& sim, const InState& runtime) {
  ASSERT_TRUE(
      sim.platform().registry.write(runtime.root, runtime.key, "EBWebView", RegistryValue::string(runtime.folder)));
  if (runtime.library_present) sim.put(library_in(runtime.folder), "MZ");
}

TEST(WebViewRuntimeSearch, TheLoadersOwnSourcesComeFirstThePerUserStateBeforeTheMachineWideOne) {
  const std::string machine_folder = std::string(runtime_folder) + "\\120.0.2210.55";
  const std::string user_folder = std::string(user_runtime_folder) + "\\121.0.2277.83";
  const std::string fixed_folder = std::string(program_folder) + "\\runtime";
  struct Case {
    const char* name;
    std::vector<InState> states;
    std::optional<Registered> client;  // the older registration
    WebViewOverrides overrides;
    WebViewRuntimeKind kind;
    std::string library;
    std::string version;
  } cases[] = {
      {"machine-wide state before the older registration",
       {{RegistryRoot::local_machine, machine_state_key, machine_folder}},
       Registered{RegistryRoot::local_machine, machine_key, "114.0.1823.32"},
       {},
       WebViewRuntimeKind::installed,
       library_in(machine_folder),
       "120.0.2210.55"},
      {"per-user state before the machine-wide one",
       {{RegistryRoot::local_machine, machine_state_key, machine_folder},
        {RegistryRoot::current_user, user_state_key, user_folder}},
       std::nullopt,
       {},
       WebViewRuntimeKind::installed,
       library_in(user_folder),
       "121.0.2277.83"},
      {"a per-user state whose files are gone gives way to the machine-wide one",
       {{RegistryRoot::local_machine, machine_state_key, machine_folder},
        {RegistryRoot::current_user, user_state_key, user_folder, false}},
       std::nullopt,
       {},
       WebViewRuntimeKind::installed,
       library_in(machine_folder),
       "120.0.2210.55"},
      {"a folder with a trailing separator",
       {{RegistryRoot::current_user, user_state_key, user_folder + "\\"}},
       std::nullopt,
       {},
       WebViewRuntimeKind::installed,
       library_in(user_folder),
       "121.0.2277.83"},
      {"a too old state gives way to the older registration",
       {{RegistryRoot::current_user, user_state_key, std::string(user_runtime_folder) + "\\109.0.1518.78"}},
       Registered{RegistryRoot::local_machine, machine_key, "120.0.2210.55"},
       {},
       WebViewRuntimeKind::installed,
       installed_library("120.0.2210.55"),
       "120.0.2210.55"},
      {"a fixed-version runtime named in the environment before every installed one",
       {{RegistryRoot::current_user, user_state_key, user_folder},
        {RegistryRoot::local_machine, machine_state_key, fixed_folder}},
       std::nullopt,
       {.browser_folder = fixed_folder},
       WebViewRuntimeKind::fixed_version,
       library_in(fixed_folder),
       ""},
      {"a relative fixed-version folder is the program folder's",
       {{RegistryRoot::local_machine, machine_state_key, fixed_folder}},
       std::nullopt,
       {.browser_folder = "runtime"},
       WebViewRuntimeKind::fixed_version,
       library_in(fixed_folder),
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimWorld sim;
    for (const auto& state : c.states) register_state(sim, state);
    if (c.client) register_runtime(sim, *c.client);
    const auto found = find_webview_runtime(sim.platform().files, sim.platform().registry, program_folder, c.overrides);
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_EQ(found->library, c.library);
    EXPECT_EQ(found->version, c.version);
  }
}

TEST(WebViewRuntimeSearch, AFixedVersionFolderThatHoldsNoRuntimeIsNamedAndNeverReplacedByAnInstalledOne) {
  SimWorld sim;
  register_state(sim,
                 {RegistryRoot::current_user, user_state_key, std::string(user_runtime_folder) + "\\121.0.2277.83"});
  const auto found = find_webview_runtime(sim.platform().files, sim.platform().registry, program_folder,
                                          {.browser_folder = "D:\\WebView2"});
  ASSERT_FALSE(found);
  EXPECT_NE(found.error().message.find("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER 把 D:\\WebView2 指定为"), std::string::npos)
      << found.error().message;
}

TEST(WebViewRuntimeSearch, TheProfileFolderIsTheOverrideWhenOneIsSet) {
  const std::string chosen = "C:\\Users\\user\\AppData\\Local\\Orivane\\WebView2";
  EXPECT_EQ(webview_user_data_folder(chosen, program_folder, {}), chosen);
  EXPECT_EQ(webview_user_data_folder(chosen, program_folder, {.user_data_folder = "D:\\Profiles\\Orivane"}),
            "D:\\Profiles\\Orivane");
  EXPECT_EQ(webview_user_data_folder(chosen, program_folder, {.user_data_folder = "profile"}),
            std::string(program_folder) + "\\profile");
}

TEST(WebViewRuntimeSearch, TheLoaderBesideTheProgramComesFirstThenANewEnoughRegisteredRuntime) {
  struct Case {
    const char* name;
    bool loader_beside_program;
    std::optional<Registered> machine;
    std::optional<Registered> user;
    WebViewRuntimeKind kind;
    std::string library;
  } cases[] = {
      {"loader beside the program", true, Registered{RegistryRoot::local_machine, machine_key, "120.0.2210.55"},
       std::nullopt, WebViewRuntimeKind::loader, std::string(program_folder) + "\\WebView2Loader.dll"},
      {"machine-wide runtime", false, Registered{RegistryRoot::local_machine, machine_key, "120.0.2210.55"},
       std::nullopt, WebViewRuntimeKind::installed, installed_library("120.0.2210.55")},
      {"the oldest usable runtime", false, Registered{RegistryRoot::local_machine, machine_key, "114.0.1823.32"},
       std::nullopt, WebViewRuntimeKind::installed, installed_library("114.0.1823.32")},
      {"per-user runtime beside an old machine-wide one", false,
       Registered{RegistryRoot::local_machine, machine_key, "109.0.1518.78"},
       Registered{RegistryRoot::current_user, user_key, "121.0.2277.83"}, WebViewRuntimeKind::installed,
       installed_library("121.0.2277.83")},
      {"per-user runtime beside an uninstalled machine-wide one", false,
       Registered{RegistryRoot::local_machine, machine_key, "0.0.0.0"},
       Registered{RegistryRoot::current_user, user_key, "121.0.2277.83"}, WebViewRuntimeKind::installed,
       installed_library("121.0.2277.83")},
      {"per-user runtime beside a registration whose files are gone", false,
       Registered{RegistryRoot::local_machine, machine_key, "120.0.2210.55", false},
       Registered{RegistryRoot::current_user, user_key, "121.0.2277.83"}, WebViewRuntimeKind::installed,
       installed_library("121.0.2277.83")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimWorld sim;
    if (c.loader_beside_program) sim.put(std::string(program_folder) + "\\WebView2Loader.dll", "MZ");
    if (c.machine) register_runtime(sim, *c.machine);
    if (c.user) register_runtime(sim, *c.user);
    const auto found = find_webview_runtime(sim.platform().files, sim.platform().registry, program_folder);
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_EQ(found->library, c.library);
  }
}

TEST(WebViewRuntimeSearch, AMissingOrTooOldRuntimeGivesAMessageNamingWhatToInstallAndWhere) {
  struct Case {
    const char* name;
    std::optional<Registered> machine;
    const char* says;
  } cases[] = {
      {"nothing registered", std::nullopt, "但它没有安装。"},
      {"uninstalled", Registered{RegistryRoot::local_machine, machine_key, "0.0.0.0"}, "但它没有安装。"},
      {"a damaged version", Registered{RegistryRoot::local_machine, machine_key, "120.0.x.55"}, "但它没有安装。"},
      {"registered but its files are gone",
       Registered{RegistryRoot::local_machine, machine_key, "120.0.2210.55", false}, "但它没有安装。"},
      {"too old", Registered{RegistryRoot::local_machine, machine_key, "114.0.1823.31"},
       "已安装的版本（114.0.1823.31）早于 114.0.1823.32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimWorld sim;
    if (c.machine) register_runtime(sim, *c.machine);
    const auto found = find_webview_runtime(sim.platform().files, sim.platform().registry, program_folder);
    ASSERT_FALSE(found);
    EXPECT_NE(found.error().message.find(c.says), std::string::npos) << found.error().message;
    EXPECT_NE(found.error().message.find("Microsoft Edge WebView2 Runtime"), std::string::npos);
    EXPECT_NE(found.error().message.find(webview_runtime_download), std::string::npos);
  }
}

}  // namespace
}  // namespace orivane::platform
