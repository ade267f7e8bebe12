/*
 * Maps command names to their bodies and contract entries, and record names to their readers. A
 * command keeps its first body, whereas a later reader for the same record replaces the earlier
 * one.
 */
#include "commands/table.hpp"

namespace orivane::commands {

core::Result<void> CommandTable::add(std::string_view name, CommandBody body) {
  const ContractCommand* command = find_contract_command(name);
  if (!command) return core::user_error("command " + std::string(name) + " is not in the contract");
  // emplace leaves an existing entry as it is, so a refused second body changes nothing.
  if (!m_entries.emplace(std::string(name), CommandEntry{command, std::move(body)}).second) {
    return core::user_error("command " + std::string(name) + " has a body already");
  }
  return core::ok();
}

void CommandTable::add_record_reader(std::string record, RecordReader reader) {
  m_readers.insert_or_assign(std::move(record), std::move(reader));
}

const CommandEntry* CommandTable::find(std::string_view name) const {
  const auto found = m_entries.find(name);
  return found == m_entries.end() ? nullptr : &found->second;
}

}  // namespace orivane::commands
