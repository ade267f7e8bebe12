#pragma once
// The search's page commands: search_global, search_launch, search_reveal and search_warm. This is the one
// file of the search that reaches the application state (the icon cache folder and the icon thread's input).

#include <functional>
#include <memory>
#include <string_view>

#include "commands/table.hpp"
#include "core/result.hpp"
#include "search/search_state.hpp"
#include "state/app_state.hpp"

namespace orivane::search {

struct SearchContext {
  state::AppState& state;
  std::shared_ptr<SearchState> search;
  // Opens a target as launching a desktop item does; runs on a pool thread.
  std::function<core::Result<void>(std::string_view target)> launch_target;
  // Shows the entry selected in Explorer; the outcome is not reported.
  std::function<void(std::string_view path)> reveal_in_explorer;
};

// The context is copied into the bodies; its state must outlive the table and the blocking pool.
core::Result<void> register_search_commands(commands::CommandTable& table, const SearchContext& context);

}  // namespace orivane::search
