#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "contract/contract_world.hpp"
#include "core/stop.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using namespace std::chrono_literals;

TEST(NotifyAreaContract, MemoryReservedInAProcessReadsBackAsZeros) {
  ContractWorld world;
  auto& area = world.platform().notify_area;
  auto memory = area.reserve_remote_memory(world.platform().processes.own_process_id(), 4096);
  ASSERT_TRUE(memory) << memory.error().message;
  const auto bytes = (*memory)->read((*memory)->block() + 64, 32);
  ASSERT_TRUE(bytes) << bytes.error().message;
  EXPECT_EQ(*bytes, std::vector<std::uint8_t>(32, 0));
  EXPECT_FALSE((*memory)->read(0x10, 32)) << "an address nothing maps";
}

TEST(NotifyAreaContract, MessagesToAWindowThatIsGoneFail) {
  ContractWorld world;
  auto& area = world.platform().notify_area;
  const platform::WindowHandle gone{0x7FFFFF0};
  EXPECT_FALSE(area.send_message(gone, 0x400, 0, 0, 300ms));
  EXPECT_FALSE(area.post_message(gone, 0x400, 0, 0));
  EXPECT_FALSE(area.client_size(gone));
  EXPECT_FALSE(area.client_picture(gone));
}

TEST(NotifyAreaContract, NoIconNoPicture) {
  ContractWorld world;
  auto& area = world.platform().notify_area;
  EXPECT_FALSE(area.icon_width(0));
  EXPECT_FALSE(area.draw_icon(0, 16, 0xFFFFFF));
}

TEST(NotifyAreaContract, AnOwnWindowsClientAreaHasItsSizeAndAPicture) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& windows = world.platform().windows;
  auto window = windows.create_window({.class_name = "OrivaneContract",
                                       .title = "Orivane contract",
                                       .rect = {100, 100, 164, 132},
                                       .style = platform::window_style::popup,
                                       .visible = true});
  ASSERT_TRUE(window) << window.error().message;
  auto& area = world.platform().notify_area;
  const auto size = area.client_size(*window);
  ASSERT_TRUE(size) << size.error().message;
  EXPECT_EQ(*size, (platform::ClientSize{64, 32}));
  const auto picture = area.client_picture(*window);
  ASSERT_TRUE(picture) << picture.error().message;
  EXPECT_EQ(picture->width, 64u);
  EXPECT_EQ(picture->height, 32u);
  EXPECT_EQ(picture->bgra.size(), 64u * 32u * 4u);
  EXPECT_TRUE(area.post_message(*window, 0x400, 1, 2));
  (void)windows.destroy_window(*window);
}

TEST(NotifyAreaContract, AHostWindowCarriesItsPropertyHearsItsTimersAndStops) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& area = world.platform().notify_area;
  auto& windows = world.platform().windows;
  std::atomic<std::uint64_t> made{0};
  std::atomic<int> ticks{0};
  core::StopSource stop;
  platform::HostWindowRun ran;
  std::thread host([&] {
    ran = area.run_host_window(
        {"OrivaneContractHost", "Orivane.ContractHost", {{7, 20ms}}},
        [&](platform::WindowHandle window) { made = window.value; },
        [&](const platform::HostMessage& message) -> std::optional<std::int64_t> {
          if (message.kind != platform::HostMessage::Kind::timer) return std::nullopt;
          if (message.timer == 7) ++ticks;
          return 0;
        },
        stop.get_token());
  });
  testing_support::eventually([&] { return ticks >= 2; });
  const platform::WindowHandle window{made};
  EXPECT_TRUE(window);
  EXPECT_GE(ticks, 2);
  const auto info = windows.info(window);
  ASSERT_TRUE(info) << info.error().message;
  EXPECT_EQ(info->class_name, "OrivaneContractHost");
  EXPECT_FALSE(windows.is_visible(window));
  EXPECT_EQ(windows.property(window, "Orivane.ContractHost"), 1);
  EXPECT_TRUE(area.broadcast_registered_message("OrivaneContractBroadcast"));
  // A second host of the class, while the first runs, fails at the class and makes nothing (were it made, its
  // stopped loop would end at once).
  core::StopSource stopped;
  stopped.request_stop();
  bool second_made = false;
  const auto second = area.run_host_window(
      {"orivanecontracthost", "Orivane.ContractHost", {}}, [&](platform::WindowHandle) { second_made = true; },
      [](const platform::HostMessage&) { return std::optional<std::int64_t>(); }, stopped.get_token());
  EXPECT_EQ(second.failure, platform::HostWindowRun::Failure::class_registration) << second.error.message;
  EXPECT_FALSE(second_made);
  stop.request_stop();
  host.join();
  EXPECT_EQ(ran.failure, platform::HostWindowRun::Failure::none) << ran.error.message;
  EXPECT_FALSE(windows.info(window)) << "the window goes with its loop";
}

}  // namespace
}  // namespace orivane::contract
