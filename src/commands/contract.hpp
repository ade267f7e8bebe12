#pragma once
// The bridge contract: every command the pages may call, with its mode, whether it takes the calling
// window, and its arguments in reading order with their types. It is one list (contract.json) from which
// the pages' `api` is generated too, so the two sides cannot drift.

#include <string>
#include <string_view>
#include <vector>

namespace orivane::commands {

enum class CommandMode { Sync, Async };

enum class ArgType {
  Text,
  OptionalText,
  Boolean,
  Integer,   // i32
  Unsigned,  // u32
  Number,    // f64, integers accepted
  OptionalIndex,
  OptionalPoint,
  Texts,
  Any,
  Record,           // one record, read by the record's reader
  OptionalRecords,  // a list of records, or absent
  Records,          // a list of records
};

struct ArgSpec {
  std::string key;
  ArgType type = ArgType::Any;
  std::string record;  // the record's name for the record types
};

struct CommandSpec {
  std::string name;
  CommandMode mode = CommandMode::Sync;
  bool calling_window = false;
  std::vector<ArgSpec> args;
};

std::string_view contract_text();
// Parsed once; the order is the contract's.
const std::vector<CommandSpec>& command_contract();
const CommandSpec* find_command_spec(std::string_view name);

}  // namespace orivane::commands
