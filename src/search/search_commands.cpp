/*
 * Binds the page's search commands to the search state. Searching and launching run on the calling
 * thread and answer with their outcome, while revealing and warming up hand their work to a thread
 * of `SearchState` and answer without waiting for it. Each registered body holds its own copy of
 * the context, and the copies share one `SearchState`.
 */
#include "search/search_commands.hpp"

#include <exception>
#include <mutex>
#include <string>

#include "core/stop.hpp"
#include "core/winpath.hpp"
#include "search/app_index.hpp"
#include "search/global_search.hpp"

namespace orivane::search {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

const boost::json::value null_value(nullptr);

void queue_icon_jobs(state::AppState& state, scanner::IconBatch batch) {
  if (batch.empty()) return;
  state.icon_jobs.with([&](auto& jobs) {
    // Without a sender, or when sending fails, the batch is dropped: the search still answers, and
    // those hits simply carry no icon.
    if (jobs) (void)jobs->send(std::move(batch));
  });
}

// Only a full path on a drive is looked up: a relative one would name whatever lies below the current folder.
bool is_drive_path(std::string_view path) {
  // "C:\x" passes; "C:x" fails on its third character and "C:" on its length, which is tested
  // before `path[2]` is read.
  return core::winpath::drive_letter(path) && path.size() >= 3 && core::winpath::is_separator(path[2]);
}

// A pool task that fails answers with the failure's text rather than ending the process.
template <typename Body>
CommandOutcome failure_as_text(std::string_view prefix, const Body& body) {
  try {
    return body();
  } catch (const std::exception& failure) {
    return core::user_error(std::string(prefix) + failure.what());
  }
}

CommandOutcome search_global(const SearchContext& context, CommandCall& call) {
  return failure_as_text("", [&]() -> CommandOutcome {
    auto reply = search_global_body(*context.search, call.args.text("query"), context.state.icons_dir);
    queue_icon_jobs(context.state, std::move(reply.icon_jobs));
    return search_result_json(reply.result);
  });
}

CommandOutcome search_launch(const SearchContext& context, CommandCall& call) {
  return failure_as_text("启动失败：", [&]() -> CommandOutcome {
    // A returned error passes on with its own text; the prefix is put only before the text of an
    // exception.
    if (auto launched = context.launch_target(call.args.text("target")); !launched) return launched.error();
    return null_value;
  });
}

CommandOutcome search_reveal(const SearchContext& context, CommandCall& call) {
  std::string path = call.args.text("path");
  auto& files = context.search->platform().files;
  // Checked before the thread starts, because nothing that happens on it can reach the page any
  // more.
  if (!is_drive_path(path) || !files.info(path)) return core::user_error("找不到 " + path);
  const bool started = context.search->start_worker(
      "", [&com = context.search->platform().com, reveal = context.reveal_in_explorer, path](core::StopToken) {
        com.init_single_threaded();
        reveal(path);
      });
  if (!started) return core::user_error("无法打开所在位置，请稍后再试");
  return null_value;
}

CommandOutcome search_warm(const SearchContext& context) {
  // A warm-up that cannot start is only a missed head start: the next search builds what it needs itself.
  (void)context.search->start_worker("", [search = context.search.get()](core::StopToken stop) {
    search->platform().com.init_single_threaded();
    build_app_index(*search, stop);
    if (!stop.stop_requested()) search->ensure_folder_index();
  });
  return null_value;
}

}  // namespace

core::Result<void> register_search_commands(commands::CommandTable& table, const SearchContext& context) {
  const std::pair<std::string_view, commands::CommandBody> bodies[] = {
      {"search_global", [context](CommandCall& call) { return search_global(context, call); }},
      {"search_launch", [context](CommandCall& call) { return search_launch(context, call); }},
      {"search_reveal", [context](CommandCall& call) { return search_reveal(context, call); }},
      {"search_warm", [context](CommandCall&) { return search_warm(context); }},
  };
  for (const auto& [name, body] : bodies) {
    // The first refused name ends the registration; the commands added before it stay in the
    // table.
    if (auto added = table.add(name, body); !added) return added;
  }
  return core::ok();
}

}  // namespace orivane::search
