/*
 * Looks an invocation up in the table, then reads its arguments, runs the body and settles the
 * resolver once, on this thread or in a spawned task. A failed read or a failed body rejects with
 * its error message.
 */
#include "commands/dispatch.hpp"

namespace orivane::commands {
namespace {

// Reads the arguments, runs the body and answers: the steps both modes share.
void run_command(const CommandEntry& entry, const CommandTable& table, webshell::Application& app,
                 webshell::Invocation& invocation) {
  auto args = read_args(*entry.command, invocation.args, table.record_readers());
  if (!args) {
    invocation.resolver.reject(args.error().message);
    return;
  }
  CommandCall call{app, invocation.window_label, std::move(*args)};
  auto outcome = entry.body(call);
  if (outcome) {
    invocation.resolver.resolve(std::move(*outcome));
  } else {
    invocation.resolver.reject(outcome.error().message);
  }
}

}  // namespace

bool dispatch_command(const std::shared_ptr<const CommandTable>& table, webshell::Application& app,
                      webshell::Invocation& invocation) {
  const CommandEntry* entry = table->find(invocation.command);
  if (!entry) return false;
  if (entry->command->mode == CommandMode::sync) {
    run_command(*entry, *table, app, invocation);
    return true;
  }
  // The task keeps the table alive; the resolver answers when it is done.
  std::string name = invocation.command;
  // The name is copied first because the invocation is moved into the lambda within this same
  // call. The captured table keeps entry valid, as it points into that table; app is held by
  // reference only and must outlive the task. The shared_ptr gives run_command a changeable
  // invocation although the lambda is not mutable.
  app.spawn_blocking(std::move(name),
                     [table, entry, &app, invocation = std::make_shared<webshell::Invocation>(std::move(invocation))] {
                       run_command(*entry, *table, app, *invocation);
                     });
  return true;
}

webshell::InvokeHandler invoke_handler(std::shared_ptr<const CommandTable> table) {
  return [table = std::move(table)](webshell::Application& app, webshell::Invocation& invocation) {
    return dispatch_command(table, app, invocation);
  };
}

}  // namespace orivane::commands
