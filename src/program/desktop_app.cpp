#include "program/desktop_app.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "commands/dispatch.hpp"
#include "commands/shell/shell_commands.hpp"
#include "core/bounded_call.hpp"
#include "core/log.hpp"
#include "core/winpath.hpp"
#include "items/launch.hpp"
#include "overlay/lift.hpp"
#include "platform/early_end_request.hpp"
#include "platform/logon_start.hpp"
#include "platform/platform.hpp"
#include "platform/process_end.hpp"
#include "platform/types.hpp"
#include "program/close_requests.hpp"
#include "program/commands/app_commands.hpp"
#include "program/data_folder_lock.hpp"
#include "program/earlier_data_folder.hpp"
#include "program/kept_page_address.hpp"
#include "program/page_host_setup.hpp"
#include "program/quit_steps.hpp"
#include "program/setup.hpp"
#include "program/shutdown.hpp"
#include "program/start_failure.hpp"
#include "search/search_commands.hpp"
#include "state/notices.hpp"
#include "webshell/app.hpp"
#include "webshell/services/single_instance.hpp"
#include "webshell/webview_windows.hpp"
#include "windows_rules/data_dir.hpp"
#include "windows_rules/error_reason.hpp"

#ifdef __has_feature
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define ORIVANE_LEAK_CHECK_AT_END 1
#endif
#endif

namespace orivane::program {
namespace {

using webshell::Application;

// A service that cannot start, a port or handle that cannot be had. None of these is mended by installing again: a
// start a moment later, or after Windows restarted, finds them free.
StartFailure build_failure_of(const core::Error& error) {
  return build_failure(error.message, "Orivane 无法启动：" + windows_rules::reason_for_person(error) +
                                          "。请再启动一次 Orivane；若仍是这样，请重新启动 Windows，再启动 Orivane。");
}

// `platform` is none before it is made.
[[noreturn]] void fail_to_build(platform::Platform* platform, const core::Error& error) {
  end_failed_start(build_failure_of(error), platform != nullptr ? &platform->message_boxes : nullptr);
}

std::shared_ptr<commands::CommandTable> build_command_table(platform::Platform& platform) {
  auto table = std::make_shared<commands::CommandTable>();
  if (auto added = commands::register_shell_commands(*table); !added) fail_to_build(&platform, added.error());
  return table;
}

// The search's threads start on demand; the returned state is stopped after the main loop ends.
std::shared_ptr<search::SearchState> register_search(commands::CommandTable& table, const state::Desktop& desktop) {
  auto state = std::make_shared<search::SearchState>(desktop.platform, core::system_clock());
  platform::Platform& platform = desktop.platform;
  const search::SearchContext context{
      desktop.state, state,
      [&platform](std::string_view target) { return items::launch_target_body(platform, target); },
      [&platform](std::string_view path) { items::reveal_in_explorer(platform, path); }};
  if (auto added = search::register_search_commands(table, context); !added) fail_to_build(&platform, added.error());
  return state;
}

windows_rules::DataDirectory find_data_dir(platform::Platform& platform) {
  auto data_dir = windows_rules::resolve_data_dir(platform.files, platform.known_folders);
  if (!data_dir) {
    end_failed_start(build_failure("the user's local application-data folder is unknown: " + data_dir.error().message,
                                   "找不到本用户的本地应用数据文件夹（LocalAppData），Orivane 无法保存设置。"
                                   "请注销并重新登录 Windows，再启动 Orivane。"),
                     &platform.message_boxes);
  }
  return std::move(*data_dir);
}

// Why this start could not hand over to the running program, and what the person can do.
std::string hand_over_failure_message(const core::Error& error) {
  if (error.code == platform::error_code::access_denied) {
    return "另一个 Orivane 正以管理员身份（或以另一个用户的身份）运行，这次启动无法交给它。请先从它的通知区域图标退出，"
           "或以同样的身份启动 Orivane。（" +
           error.message + "）";
  }
  if (error.code == platform::error_code::name_taken) {
    return "这台电脑上另一个用户的程序占用了 Orivane 用来确认自己是否已在运行的名称，这次启动无法确认，因此没有启动。"
           "请让其他用户注销（或重新启动电脑），再启动 Orivane。";
  }
  if (error.code == platform::error_code::shutdown_in_progress) {
    const std::string seconds = std::to_string(webshell::instance_end_within.count() / 1000);
    return "Orivane 正在退出，但 " + seconds +
           " 秒后仍没有结束，这次启动没有继续。请稍等片刻再启动 Orivane；若仍是这样，请在任务管理器中结束 orivane.exe，"
           "再启动 Orivane。";
  }
  return "Orivane 正在运行，但没有应答，这次启动无法交给它。它可能正忙、被调试器暂停或在等待错误报告。请稍等片刻再启动 "
         "Orivane；若仍是这样，请在任务管理器中结束 orivane.exe，再启动 Orivane。";
}

// A later start waits for an ending program at least as long as its quit may take.
static_assert(webshell::instance_end_within >= quit_limit);

// A second start outside test mode hands its working folder to the first, letting it bring its settings window to
// the front, and ends; test starts, each with its own data directory, run side by side. One that gave up waiting
// has told its person that nothing answered, so nothing comes to the front long after.
std::optional<webshell::SingleInstanceGuard> claim_single_instance(Application& app, platform::Platform& platform,
                                                                   const windows_rules::DataDirectory& data_dir) {
  if (data_dir.test_mode) return std::nullopt;
  (void)platform.files.create_folder(data_dir.path);
  const auto host = platform.files.to_outside(data_dir.path);
  if (!host) return std::nullopt;
  std::optional<webshell::SingleInstanceGuard> instance;
  instance.emplace(app.main_loop(), *host, [&app](const webshell::SecondStart& start) {
    if (start.hand_over == platform::HandOver::abandoned) {
      core::write_log("instance: a second start gave up waiting before this program answered; nothing is shown");
      return;
    }
    core::write_log("instance: a second start handed over; the settings window comes to the front");
    webshell::show_settings_window(app);
  });
  const auto role = instance->acquire({platform.files.current_folder()});
  // A start that does not run logs what it met (a foreground it could not give) beside the running program.
  if (!role || *role == webshell::InstanceRole::handed_over) join_log(platform.files, data_dir.path);
  if (!role) {
    end_failed_start(build_failure(role.error().message, hand_over_failure_message(role.error())),
                     &platform.message_boxes);
  }
  if (*role == webshell::InstanceRole::handed_over) std::exit(0);
  return instance;
}

// A failure to write files, which a runtime's own folder meets where the person may not write or the disk is full.
bool is_writing_failure(int code) {
  namespace codes = platform::error_code;
  return code == codes::access_denied || code == codes::sharing_violation || code == codes::lock_violation ||
         code == codes::disk_full || code == codes::handle_disk_full || code == codes::write_protected;
}

// Chooses where pages are shown. A start that cannot show them (no WebView2 runtime, or a too old one) says why and
// ends before anything of the person's has been read or changed. A runtime that cannot write its folder in the data
// folder is told so: installing it again would not help.
void install_page_host(Application& app, platform::Platform& platform, const windows_rules::DataDirectory& data_dir) {
  auto host = make_page_host(platform, data_dir.test_mode, data_dir.path, app);
  if (host) {
    if (*host) app.set_page_host(std::move(*host));
    return;
  }
  const core::Error& error = host.error();
  open_log(platform.files, data_dir.path);
  const std::string message = is_writing_failure(error.code)
                                  ? "Microsoft Edge WebView2 Runtime 无法在数据文件夹 " +
                                        platform.files.display_path(data_dir.path) + " 中写入它的文件：" +
                                        windows_rules::reason_for_person(error) +
                                        "。请确认你有权写入该文件夹、磁盘未满，再启动 Orivane。"
                                  : "Orivane 无法显示它的窗口：" + error.message;
  end_failed_start({"pages: " + error.message, message}, &platform.message_boxes);
}

// What runs beside the main loop once the workers started, ended in order by `end_program`.
struct Running {
  Application& app;
  search::SearchState& search;
  WorkersHandle& workers;
  std::unique_ptr<platform::EndRequestWatch>& end_watch;
  std::optional<webshell::SingleInstanceGuard>& instance;
};

// The process ends without running the destructors of objects with static storage or, on Windows, any module's
// detach: a thread that cannot be joined (a command that never returned, the window thread that hosts the web views)
// may still use them or hold them up. The log writes each line through; the standard streams are flushed here.
[[noreturn]] void end_process(int code) {
#ifdef ORIVANE_LEAK_CHECK_AT_END
  // Ending without exit handlers skips the sanitizer's own leak check at exit; the test builds run it here.
  __lsan_do_leak_check();
#endif
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  platform::end_this_process(code);
}

// The threads' ends in order, each named as it comes, so that the one a hung call holds is told.
void end_threads(Running& running, std::atomic<const char*>& ending) {
  ending = "the search's threads";
  running.search.stop();
  ending = "the workers";
  running.workers.reset();
  ending = "the end request's watch";
  running.end_watch.reset();
  ending = "the pages' end";
  running.app.page_host().end_with_program();  // before a later start may go on: it needs the pages' profile folder
  ending = "the single-instance guard's listener";
  running.instance.reset();
}

// The end of a program whose workers started, after the configuration was saved (`shutdown_app`): the tray's icon
// goes first, so that the person sees the program gone. Then every thread that may read the state is stopped and
// joined: the blocking pool's commands (one may wait for the search or the tray's watch), the search's threads, the
// workers and the command threads, the end request's watch; then the pages' web views close (their browser awaited a
// moment); last the single-instance guard's listener. A command that hangs (an item on a disconnected network drive
// opening, a hung shell extension), or a worker held by one, must not keep the program, with its tray icon, for
// good: each of the two waits lasts quit_step_limit at most, and what is still running then is named in the log and
// left to the process's end.
[[noreturn]] void end_program(Running& running, int code) {
  running.app.notify_icon().remove();
  if (const auto still = running.app.end_blocking_work(quit_step_limit); !still.empty()) {
    core::write_log("shutdown: commands still running after " + std::to_string(quit_step_limit.count()) +
                    " s are left to the process's end: " + listed(still));
  }
  // Shared with the thread that ends them, which a hung join keeps past this wait.
  auto ending = std::make_shared<std::atomic<const char*>>("");
  const auto left = core::run_within("quit-steps", quit_step_limit,
                                     {{"the threads", [&running, ending] { end_threads(running, *ending); }}});
  if (!left.empty()) log_left_to_the_end({ending->load()});
  std::cout << "orivane: exit " << code << std::endl;
  end_process(code);
}

}  // namespace

void run_desktop_application() {
  // First: a request to end that comes while the program starts waits for the watch below, not killing it.
  platform::hold_end_requests();
  auto made = platform::make_platform();
  if (!made) fail_to_build(nullptr, made.error());
  std::unique_ptr<platform::Platform> platform = std::move(*made);

  webshell::ShellOptions options;
  options.autostart_arguments = {"--autostart"};
  options.logon_start = std::make_shared<platform::LogonStart>(
      platform->registry, "Orivane", "\"" + platform->processes.own_executable_path() + "\" --autostart");
  options.notify_icons = &platform->notify_icons;
  options.file_dialogs = &platform->file_dialogs;
  // Pages name files by the program's paths; a host path (a person typing one) is taken as on drive Z:.
  options.local_path_to_host = [&files = platform->files](std::string_view path) -> core::Result<std::string> {
    if (!path.starts_with('/') && !core::winpath::drive_letter(path)) return core::user_error("not an absolute path");
    return files.to_outside(files.from_outside(path));
  };
  const auto kept_address = read_kept_page_address(platform->files);
  if (kept_address) {
    if (kept_address->note) std::cout << *kept_address->note << std::endl;
    options.serve_again = kept_address->address;
  }
  Application app(std::move(options));
  const windows_rules::DataDirectory data_dir = find_data_dir(*platform);
  move_earlier_data_folder(platform->files, data_dir);  // before anything is made in the data folder
  auto instance = claim_single_instance(app, *platform, data_dir);
  // Held until the process ends; the single-instance guard first, so that a second start hands over instead.
  const auto data_folder_lock = lock_data_folder(*platform, data_dir.path, data_dir.test_mode);
  install_page_host(app, *platform, data_dir);

  const auto table = build_command_table(*platform);
  app.set_invoke_handler(commands::invoke_handler(table));
  if (auto started = app.start(); !started) fail_to_build(platform.get(), started.error());
  if (kept_address) {
    const auto& served = app.bridge_policy();
    if (auto kept = keep_page_address(platform->files, kept_address->file, served.port, served.token); !kept) {
      std::cout << "orivane: cannot keep the page address for the next start: " << kept.error().message << std::endl;
    } else {
      app.keep_address_for_next_start();
    }
  }
  auto started = setup_app(app, *platform);
  if (!started) fail_to_build(platform.get(), started.error());
  const state::Desktop desktop = started->desktop;
  // From the start of a quit, later starts are told that this program is ending and wait for it to end.
  if (instance) instance->end_with(desktop.state.shutting_down);
  // The application's commands capture the state start-up made, so they join the table after it, still before
  // the main loop dispatches anything.
  if (auto added = register_app_commands(*table, desktop); !added) fail_to_build(platform.get(), added.error());
  // A raised overlay whose page reloads or leaves gives its monitor back; the first page to connect shows the
  // notices start-up raised, and every page that connects those that stay until closed.
  app.set_page_link_handler([desktop](Application&, std::string_view label) {
    overlay::release_page_hold(desktop, label);
    state::deliver_notices(desktop, label);
  });
  app.set_close_request_handler([desktop](Application&, std::string_view label) { close_on_request(desktop, label); });
  const auto search = register_search(*table, desktop);
  std::unique_ptr<platform::EndRequestWatch> end_watch;
  Running running{app, *search, started->workers, end_watch, instance};

  // The system's request to end (a termination signal, the end of the Windows session) quits in order, as the
  // tray's quit does, and only then answers: the system may end the process right after. A request held since
  // the start arrives here at once.
  auto watched = platform->processes.watch_end_request([desktop] {
    shutdown_app(desktop);
    desktop.app.exit(0);
  });
  if (!watched) {
    // The workers run already: the start that cannot go on ends as a quit does.
    tell_failed_start(build_failure_of(watched.error()), &platform->message_boxes);
    shutdown_app(desktop);
    end_program(running, 1);
  }
  end_watch = std::move(*watched);

  const int code = exit_status(desktop, app.run([desktop](webshell::Application&, const webshell::RunEvent& event) {
    return on_run_event(desktop, event);
  }));
  end_program(running, code);
}

}  // namespace orivane::program
