#include "shellmenu/host_process.hpp"

#include <iostream>

#include "core/thread.hpp"
#include "shellmenu/host.hpp"

namespace orivane::shellmenu {
namespace {

// Forwards standard input line by line; the end of input (or a read error) closes the channel as the sender
// goes. An over-long line is passed on whole; the host answers it with an error.
void forward_input_lines(core::Sender<std::string> lines) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!lines.send(std::move(line))) return;
    line.clear();
  }
}

}  // namespace

void serve_shell_menu_host(platform::Platform& platform, std::uint32_t parent_id, std::string icon_folder) {
  platform.com.init_single_threaded();
  (void)platform.context_menus.owner_window();
  // Whole lines through the streams' own buffers, and reading input must not flush the output that the loop
  // writes on the other thread.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  auto [sender, receiver] = core::unbounded_channel<std::string>();
  // Blocked in a read of standard input until the end; the process ends without waiting for it.
  core::start_detached_reader("menu-requests",
                              [sender = std::move(sender)]() mutable { forward_input_lines(std::move(sender)); });
  auto parent = platform.processes.open_process(parent_id);
  ShellMenuHost host(platform.context_menus, platform.files, std::move(icon_folder),
                     std::to_string(platform.processes.own_process_id()));
  host.run(receiver, std::cout, parent ? parent->get() : nullptr, core::system_clock());
}

}  // namespace orivane::shellmenu
