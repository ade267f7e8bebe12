#include "items/icon_thread.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/sim_world.hpp"
#include "windows_rules/icon_cache_name.hpp"

namespace orivane::items {
namespace {

using testing::SimWorld;

TEST(IconThread, RunsUntilStoppedAndSendsTheIconsEvent) {
  SimWorld world;
  state::AppState state("C:\\data", config::default_config(), true);
  ASSERT_TRUE(world.platform().files.create_folder(state.icons_dir).ok());
  world.put("C:\\Users\\user\\Desktop\\a.txt", "");
  state.main.with([](state::MainState& main) {
    main.items["c:\\users\\user\\desktop\\a.txt"] = scanner::DesktopItem{.id = "c:\\users\\user\\desktop\\a.txt"};
  });
  webshell::Application app{{.announce = [](std::string_view) {}}};
  const state::Desktop desktop{app, state, world.platform(), [] {}};
  const auto icon = [&] {
    return state.main.with([](state::MainState& main) { return main.items["c:\\users\\user\\desktop\\a.txt"].icon; });
  };
  {
    auto thread = start_icon_thread(desktop);
    state.icon_jobs.with([&](auto& icon_jobs) {
      ASSERT_TRUE(icon_jobs->send({{"c:\\users\\user\\desktop\\a.txt", "C:\\Users\\user\\Desktop\\a.txt", 0}}));
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!icon() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }  // destroying the handle stops and joins the thread, though its sender is still stored
  EXPECT_EQ(icon(), "C:\\data\\icons\\" + std::string(core::winpath::file_name(windows_rules::icon_cache_name(
                                              "", "c:\\users\\user\\desktop\\a.txt", 0))));
}

}  // namespace
}  // namespace orivane::items
