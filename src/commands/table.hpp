#pragma once
// The command table: the bodies registered for the contract's commands. Each subsystem registers the
// bodies it owns, and the readers of the records its commands take, at start-up before any window
// exists:
//
//   table.add("delete_fence", [](CommandCall& call) -> CommandOutcome {
//     … call.args.text("id") …
//     return boost::json::value(nullptr);              // or core::user_error("the user's text")
//   });
//
// The contract fixes a command's mode and arguments; the dispatcher reads and checks the arguments before
// the body runs. A command of the contract without a registered body is not in the table.

#include <boost/json/value.hpp>
#include <functional>
#include <map>
#include <string>

#include "commands/args.hpp"
#include "commands/contract.hpp"
#include "core/result.hpp"

namespace orivane::webshell {
class Application;
}

namespace orivane::commands {

struct CommandCall {
  webshell::Application& app;
  std::string window_label;  // the calling window
  Args args;
};

// A JSON result (null when there is nothing to return), or the text the page shows.
using CommandOutcome = core::Result<boost::json::value>;
using CommandBody = std::function<CommandOutcome(CommandCall&)>;

struct CommandEntry {
  const ContractCommand* command = nullptr;
  CommandBody body;
};

class CommandTable {
 public:
  // Fails when the name is not a command of the contract, or it has a body already.
  core::Result<void> add(std::string_view name, CommandBody body);
  void add_record_reader(std::string record, RecordReader reader);

  const CommandEntry* find(std::string_view name) const;
  const RecordReaders& record_readers() const { return m_readers; }

 private:
  std::map<std::string, CommandEntry, std::less<>> m_entries;
  RecordReaders m_readers;
};

}  // namespace orivane::commands
