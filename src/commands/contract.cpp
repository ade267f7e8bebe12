/*
 * Turns the embedded contract text into a list of commands and looks commands up in it by exact
 * name. The first call of command_contract parses the whole text through parse_contract and
 * parse_arg; later calls return the same list. A missing key, a value of the wrong kind or an
 * unknown type name throws, so a partly read contract is not handed out.
 */
#include "commands/contract.hpp"

#include <boost/json/parse.hpp>
#include <stdexcept>

namespace orivane::commands {
namespace json = boost::json;

namespace {

ContractArg parse_arg(const json::object& arg) {
  ContractArg read{std::string(arg.at("key").as_string()), ArgType::any, {}};
  const std::string_view type = arg.at("type").as_string();
  const auto colon = type.find(':');
  const std::string_view base = type.substr(0, colon);
  // For "record:Name" the colon is at 6, so the base is "record" and the record is "Name". Without
  // a colon, find gives npos, substr takes the whole text as the base and the record stays empty.
  if (colon != std::string_view::npos) read.record = std::string(type.substr(colon + 1));
  static constexpr std::pair<std::string_view, ArgType> names[] = {
      {"text", ArgType::text},
      {"optionalText", ArgType::optional_text},
      {"boolean", ArgType::boolean},
      {"integer", ArgType::integer},
      {"unsigned", ArgType::unsigned_integer},
      {"number", ArgType::number},
      {"optionalIndex", ArgType::optional_index},
      {"optionalPoint", ArgType::optional_point},
      {"texts", ArgType::texts},
      {"any", ArgType::any},
      {"record", ArgType::record},
      {"optionalRecords", ArgType::optional_records},
      {"records", ArgType::records},
  };
  for (const auto& [name, value] : names) {
    if (name == base) {
      read.type = value;
      return read;
    }
  }
  throw std::logic_error("contract.json: unknown argument type " + std::string(type));
}

std::vector<ContractCommand> parse_contract() {
  std::vector<ContractCommand> commands;
  const json::value contract = json::parse(contract_text());
  for (const auto& entry : contract.at("commands").as_array()) {
    const auto& command = entry.as_object();
    // Any mode but "async" reads as sync, and a command without a "window" key does not take the
    // calling window.
    ContractCommand read{std::string(command.at("name").as_string()),
                         command.at("mode").as_string() == "async" ? CommandMode::async : CommandMode::sync,
                         command.contains("window") && command.at("window").as_bool(),
                         {}};
    for (const auto& arg : command.at("args").as_array()) read.args.push_back(parse_arg(arg.as_object()));
    commands.push_back(std::move(read));
  }
  return commands;
}

}  // namespace

const std::vector<ContractCommand>& command_contract() {
  // The contract is compiled in; a malformed one fails every test at once, never a user. It is never destroyed:
  // the command table points into it, and a command may still read its arguments while the process ends.
  static const std::vector<ContractCommand>& commands = *new std::vector<ContractCommand>(parse_contract());
  return commands;
}

const ContractCommand* find_contract_command(std::string_view name) {
  for (const auto& command : command_contract()) {
    // The pointer stays valid for the whole process, since the list is neither changed nor
    // destroyed.
    if (command.name == name) return &command;
  }
  return nullptr;
}

}  // namespace orivane::commands
