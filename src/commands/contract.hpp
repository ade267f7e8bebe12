#pragma once
// The bridge contract: every command the pages may call, with its mode, whether it takes the calling
// window, and its arguments in reading order with their types. It is one list (contract.json) from which
// the pages' `api` is generated too, so the two sides cannot drift.

#include <string>
#include <string_view>
#include <vector>

namespace orivane::commands {

enum class CommandMode { sync, async };

enum class ArgType {
  text,
  optional_text,
  boolean,
  integer,           // i32
  unsigned_integer,  // u32
  number,            // f64, integers accepted
  optional_index,
  optional_point,
  texts,
  any,
  record,            // one record, read by the record's reader
  optional_records,  // a list of records, or absent
  records,           // a list of records
};

struct ContractArg {
  std::string key;
  ArgType type = ArgType::any;
  std::string record;  // the record's name for the record types
};

struct ContractCommand {
  std::string name;
  CommandMode mode = CommandMode::sync;
  bool calling_window = false;
  std::vector<ContractArg> args;
};

std::string_view contract_text();
// Parsed once; the order is the contract's.
const std::vector<ContractCommand>& command_contract();
const ContractCommand* find_contract_command(std::string_view name);

}  // namespace orivane::commands
