#include "dock_tray/tray_dock_watch.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/channel.hpp"
#include "state/app_state.hpp"
#include "support/eventually.hpp"
#include "tray_world.hpp"

namespace orivane::dock_tray {
namespace {

using testing_support::generous_deadline;

// Regression: the dock's tray row asked get_tray_dock every second, waking the program although nothing had
// changed; the copy is now followed and told only when it changes.
TEST(TrayDockWatch, TellsTheCopyWhenAnIconChangesAndNothingForAnotherChange) {
  testing::TrayWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};
  webshell::Application app{{.announce = [](std::string_view) {}}};
  const state::Desktop desktop{app, state, world.platform(), [] {}};
  NotificationAreaHost host(world.platform());
  TraySnapshots snapshots(host);
  auto [sender, told] = core::unbounded_channel<boost::json::value>();
  const auto watch = watch_tray_dock(
      desktop, snapshots, [to_test = sender](const boost::json::value& copy) mutable { to_test.send(copy); });

  // Told in order: had the first change been told, its copy (the unchanged one) would come first.
  world.edit([](boost::json::object& world_state) { world_state["marker"] = 1; });
  world.edit([](boost::json::object& world_state) {
    for (auto& icon : world_state["tray_icons"].as_array()) {
      auto& tip = icon.as_object()["tip"];
      if (tip.as_string().starts_with("Mail")) tip = "Mail 邮件\n4 封未读";
    }
  });
  const auto first = told.recv_for(generous_deadline);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.value->at("icons").at(0).at("tip"), "Mail 邮件\n4 封未读");
  EXPECT_EQ(first.value->at("available"), true);
  EXPECT_FALSE(told.try_recv()) << "each change is told once";
}

}  // namespace
}  // namespace orivane::dock_tray
