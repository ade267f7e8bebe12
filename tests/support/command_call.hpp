#pragma once
// Calls a command of a table as a page does and waits for its one answer.

#include <boost/json/parse.hpp>
#include <future>
#include <memory>
#include <string>

#include "commands/dispatch.hpp"

namespace orivane::testing {

// The answer: the value when resolved, or {"error": text} when rejected.
inline boost::json::value call_command(const std::shared_ptr<commands::CommandTable>& table, webshell::Application& app,
                                       const std::string& name, std::string_view args = "{}",
                                       const std::string& label = "overlay-0") {
  auto answer = std::make_shared<std::promise<webshell::Reply>>();
  webshell::Invocation invocation{
      name, boost::json::parse(args).as_object(), label,
      webshell::Resolver(name, [answer](webshell::Reply reply) { answer->set_value(std::move(reply)); })};
  EXPECT_TRUE(commands::dispatch_command(table, app, invocation)) << name;
  auto reply = answer->get_future().get();
  if (reply.kind == webshell::Reply::Kind::rejected) return boost::json::object{{"error", reply.value}};
  return reply.value;
}

}  // namespace orivane::testing
