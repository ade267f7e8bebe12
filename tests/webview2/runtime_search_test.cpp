// Finding the WebView2 runtime: the loader beside the program first, then the installed runtime's registration,
// and otherwise a message that names what to install and where.

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
      {"nothing registered", std::nullopt, "is not installed"},
      {"uninstalled", Registered{RegistryRoot::local_machine, machine_key, "0.0.0.0"}, "is not installed"},
      {"a damaged version", Registered{RegistryRoot::local_machine, machine_key, "120.0.x.55"}, "is not installed"},
      {"registered but its files are gone",
       Registered{RegistryRoot::local_machine, machine_key, "120.0.2210.55", false}, "is not installed"},
      {"too old", Registered{RegistryRoot::local_machine, machine_key, "114.0.1823.31"},
       "(version 114.0.1823.31) is older than 114.0.1823.32"},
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
