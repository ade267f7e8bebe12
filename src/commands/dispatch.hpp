#pragma once
// From a page's invocation to a command body: exact-name lookup in the table, argument reading, and the
// one answer. Synchronous commands run on the main loop inside the dispatcher; asynchronous ones run as a
// task on the blocking pool, and answers of several may come in any order.

#include <memory>

#include "commands/table.hpp"
#include "webshell/app.hpp"

namespace orivane::commands {

// True when the name is in the table: the invocation has been taken and is answered now or by its task.
// False leaves the invocation untouched for the shell to reject as not found.
bool dispatch_command(const std::shared_ptr<const CommandTable>& table, webshell::Application& app,
                      webshell::Invocation& invocation);

// The handler to register with the shell.
webshell::InvokeHandler invoke_handler(std::shared_ptr<const CommandTable> table);

}  // namespace orivane::commands
