#include "commands/contract.hpp"

#include <boost/json/parse.hpp>
#include <stdexcept>

namespace orivane::commands {
namespace json = boost::json;

namespace {

ArgSpec parse_arg(const json::object& arg) {
  ArgSpec spec{std::string(arg.at("key").as_string()), ArgType::Any, {}};
  const std::string_view type = arg.at("type").as_string();
  const auto colon = type.find(':');
  const std::string_view base = type.substr(0, colon);
  if (colon != std::string_view::npos) spec.record = std::string(type.substr(colon + 1));
  static constexpr std::pair<std::string_view, ArgType> names[] = {
      {"text", ArgType::Text},
      {"optionalText", ArgType::OptionalText},
      {"boolean", ArgType::Boolean},
      {"integer", ArgType::Integer},
      {"unsigned", ArgType::Unsigned},
      {"number", ArgType::Number},
      {"optionalIndex", ArgType::OptionalIndex},
      {"optionalPoint", ArgType::OptionalPoint},
      {"texts", ArgType::Texts},
      {"any", ArgType::Any},
      {"record", ArgType::Record},
      {"optionalRecords", ArgType::OptionalRecords},
      {"records", ArgType::Records},
  };
  for (const auto& [name, value] : names) {
    if (name == base) {
      spec.type = value;
      return spec;
    }
  }
  throw std::logic_error("contract.json: unknown argument type " + std::string(type));
}

std::vector<CommandSpec> parse_contract() {
  std::vector<CommandSpec> commands;
  const json::value contract = json::parse(contract_text());
  for (const auto& entry : contract.at("commands").as_array()) {
    const auto& command = entry.as_object();
    CommandSpec spec{std::string(command.at("name").as_string()),
                     command.at("mode").as_string() == "async" ? CommandMode::Async : CommandMode::Sync,
                     command.contains("window") && command.at("window").as_bool(),
                     {}};
    for (const auto& arg : command.at("args").as_array()) spec.args.push_back(parse_arg(arg.as_object()));
    commands.push_back(std::move(spec));
  }
  return commands;
}

}  // namespace

const std::vector<CommandSpec>& command_contract() {
  // The contract is compiled in; a malformed one fails every test at once, never a user.
  static const std::vector<CommandSpec> commands = parse_contract();
  return commands;
}

const CommandSpec* find_command_spec(std::string_view name) {
  for (const auto& spec : command_contract()) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

}  // namespace orivane::commands
