/*
 * Pins down the JSON form of a pop-up's payload and what closing the pie or the run bar resets.
 * The two pop-ups have their own slots and shown flags but share one flag for the input hooks,
 * which must stay up until the second of them is closed.
 */
#include "pie/pie_popups.hpp"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include "input/input_flags.hpp"
#include "pie/payload.hpp"
#include "support/sim_world.hpp"

namespace orivane::pie {
namespace {

TEST(PiePayload, KeysInTheOrderThePagesReadThem) {
  // The serialized text is compared and not the object, because comparing objects would not notice
  // a changed key order. A missing backdrop is written as null, while empty strings stay strings.
  EXPECT_EQ(boost::json::serialize(payload_json(state::PiePayload{.seq = 7, .monitor = "\\\\.\\DISPLAY1"})),
            R"({"seq":7,"monitor":"\\\\.\\DISPLAY1","material":"","backdrop":null,"side":""})");
  EXPECT_EQ(boost::json::serialize(payload_json(state::PiePayload{
                .seq = 8, .monitor = "m", .material = "frost", .backdrop = "C:\\d\\pie-backdrop.png", .side = "left"})),
            R"({"seq":8,"monitor":"m","material":"frost","backdrop":"C:\\d\\pie-backdrop.png","side":"left"})");
  EXPECT_TRUE(payload_json(std::nullopt).is_null());
}

TEST(PiePopups, ClosingClearsTheSlotsFlagsAndTheHooksFlag) {
  testing::SimWorld sim;
  webshell::Application shell{{.announce = [](std::string_view) {}}};
  state::AppState state("C:\\data", config::Config{}, true);
  const state::Desktop desktop{shell, state, sim.platform(), [] {}};
  // These flags are shared by the whole process, so the test leaves the combined flag lowered at
  // its end.
  auto& flags = input::shared_input_flags();

  // Takes the first number of a new state; the 2 at the end shows that none of the closes in
  // between used one up.
  EXPECT_EQ(next_popup_seq(state), 1u);
  state.pie.pie_payload_slot.store(state::PiePayload{.seq = 1});
  state.pie.runbar_payload_slot.store(state::PiePayload{.seq = 2});
  state.pie.pie_shown = true;
  state.pie.runbar_shown = true;
  recompute_popup_flag(state);
  EXPECT_TRUE(flags.pie_or_runbar_shown);

  const auto generation = state.pie.pie_generation.load();
  close_pie_menu(desktop);
  EXPECT_FALSE(state.pie.pie_shown);
  EXPECT_FALSE(state.pie.pie_payload_slot.copy());
  EXPECT_GT(state.pie.pie_generation.load(), generation) << "a close stops the pointer tracker";
  EXPECT_TRUE(flags.pie_or_runbar_shown) << "the run bar is still shown";
  close_running_bar(desktop);
  EXPECT_FALSE(state.pie.runbar_shown);
  EXPECT_FALSE(state.pie.runbar_payload_slot.copy());
  EXPECT_FALSE(flags.pie_or_runbar_shown);

  // Closing what is closed changes nothing but the generation; the sequence keeps counting.
  close_pie_menu(desktop);
  close_running_bar(desktop);
  EXPECT_EQ(next_popup_seq(state), 2u);
}

}  // namespace
}  // namespace orivane::pie
