// A kept test run starts again on the page bridge's port and token, so that the pages a person left open reconnect.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/json.hpp>
#include <fstream>
#include <string>
#include <vector>

#include "page_connection.hpp"
#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

struct Start {
  unsigned short port = 0;
  std::string token;
  std::string output;
};

Start start_and_quit(const testing::SimWorld& sim, const TempFolder& data, const std::string& address_file) {
  const TempFolder scratch;
  RunningApp app(sim.root(), data.path(), scratch, RunningApp::Wait::for_address,
                 {"ORIVANE_PAGE_ADDRESS_FILE=" + address_file});
  app.wait_for_line("orivane: page overlay-0 ");
  // A page left open: the program closes its connection as it ends, which keeps the port in TIME_WAIT a while.
  testing_support::PageConnection page(app.port(), app.token(), "overlay-0");
  EXPECT_TRUE(page.call("get_state").contains("ok"));
  Start start{app.port(), app.token(), app.output()};
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
  return start;
}

boost::json::object kept(const std::string& address_file) {
  return boost::json::parse(read_text_file(address_file)).as_object();
}

// The fault: `scripts/run --again` served on a new port and token, so a page left open from the kept run never came
// back, although the README says it reconnects by itself.
TEST(PageAddress, AKeptRunServesAgainOnItsPortAndTokenOrSaysThePortIsTaken) {
  testing::SimWorld sim;
  const TempFolder data;
  const TempFolder run;
  const std::string address_file = (run.path() / "page-address").string();

  const Start first = start_and_quit(sim, data, address_file);
  EXPECT_EQ(kept(address_file), (boost::json::object{{"port", first.port}, {"token", first.token}}));
  const Start again = start_and_quit(sim, data, address_file);
  EXPECT_EQ(again.port, first.port);
  EXPECT_EQ(again.token, first.token);

  // Another program holds the port meanwhile: the run says so and serves on another, with the same token.
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor holder(
      io, boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), first.port));
  const Start moved = start_and_quit(sim, data, address_file);
  EXPECT_NE(moved.port, first.port);
  EXPECT_EQ(moved.token, first.token);
  EXPECT_NE(moved.output.find("orivane: port " + std::to_string(first.port) + " is taken; serving on port " +
                              std::to_string(moved.port)),
            std::string::npos)
      << moved.output;
  EXPECT_EQ(kept(address_file).at("port"), moved.port) << "the next start serves where the pages last were";

  // A file that does not read is said so, and the run serves on a new address.
  std::ofstream(address_file) << "{\"port\": \"none\"}";
  const Start fresh = start_and_quit(sim, data, address_file);
  EXPECT_NE(fresh.token, first.token);
  EXPECT_NE(fresh.output.find("holds no page address"), std::string::npos) << fresh.output;
}

// Regression: `scripts/run --keep`, a page open, Ctrl+C and at once `scripts/run --again` said "port N is taken;
// serving on port M" though nothing listened there: the page's closed connection waited out its time on the port,
// and the first run's listener, on a port of the system's choice, had bound without the reuse flag, which the
// connection kept. The page never reconnected. Now the run starts again on its port with no pause, and the page
// reconnects there.
TEST(PageAddress, ARestartWithAPageOpenAndNoPauseServesOnThePortAndThePageReconnects) {
  testing::SimWorld sim;
  const TempFolder data;
  const TempFolder run;
  const std::string address_file = (run.path() / "page-address").string();
  const std::vector<std::string> variables{"ORIVANE_PAGE_ADDRESS_FILE=" + address_file};
  unsigned short port = 0;
  std::string token;
  {
    const TempFolder scratch;
    RunningApp first(sim.root(), data.path(), scratch, RunningApp::Wait::for_address, variables);
    first.wait_for_line("orivane: page overlay-0 ");
    testing_support::PageConnection page(first.port(), first.token(), "overlay-0");
    EXPECT_TRUE(page.call("get_state").contains("ok"));
    port = first.port();
    token = first.token();
    first.terminate();
    page.wait_for_close();
    EXPECT_EQ(first.wait_for_exit(), 0);
  }
  const TempFolder scratch;
  RunningApp again(sim.root(), data.path(), scratch, RunningApp::Wait::for_address, variables);
  EXPECT_EQ(again.port(), port) << again.output();
  EXPECT_EQ(again.output().find("is taken"), std::string::npos) << again.output();
  testing_support::PageConnection reconnected(port, token, "overlay-0");
  EXPECT_TRUE(reconnected.call("get_state").contains("ok"));
  again.terminate();
  EXPECT_EQ(again.wait_for_exit(), 0);
}

}  // namespace
}  // namespace orivane
