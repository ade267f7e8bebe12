#include "search/global_search.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_set>

#include "core/json/json.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "search/app_index.hpp"
#include "search/match.hpp"
#include "search/search_state.hpp"
#include "windows_rules/icon_cache_name.hpp"

namespace orivane::search {
namespace {

// A match: the entry's place in its list, its score, and the length the order looks at next (the shown name's
// for applications, the path's for folders).
struct Scored {
  std::size_t index;
  int score;
  std::size_t length;
};

// The first `limit` matches by score, then length, then `before`, ties kept in index order as a stable sort keeps
// them; only the kept ones are fully sorted, so a short query matching much of the index stays cheap.
template <typename Before>
void keep_best(std::vector<Scored>& matches, std::size_t limit, Before before) {
  const auto order = [&](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score < b.score;
    if (a.length != b.length) return a.length < b.length;
    if (before(a.index, b.index)) return true;
    if (before(b.index, a.index)) return false;
    return a.index < b.index;
  };
  const std::size_t kept = std::min(matches.size(), limit);
  std::partial_sort(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(kept), matches.end(), order);
  matches.resize(kept);
}

std::string hit_key(std::string_view target) { return std::string(hit_key_prefix) + core::to_lower(target); }

SearchHit app_hit(const AppEntry& app) {
  return {hit_key(app.target), app.name, app.path, "app", app.target, app.reveal, std::nullopt};
}

SearchHit folder_hit(std::string path) {
  return {hit_key(path), std::string(core::winpath::file_name(path)), path, "folder", path, path, std::nullopt};
}

// The longest term looked for in names: every match holds it, so only names holding it need scoring. None when
// every term is path-like.
std::optional<std::string_view> name_term(const std::vector<std::string_view>& terms) {
  std::optional<std::string_view> longest;
  for (const auto term : terms) {
    if (!term.empty() && !is_path_like(term) && (!longest || term.size() > longest->size())) longest = term;
  }
  return longest;
}

// Calls `visit` once, in index order, for every folder whose lower-case name holds `term`, finding them with one
// pass over the names buffer rather than one search per name.
template <typename Visit>
void for_each_name_holding(const FolderIndex& folders, std::string_view term, Visit visit) {
  const std::string_view names = folders.lower_names();
  std::size_t folder = 0;
  for (std::size_t at = names.find(term); at != std::string_view::npos; at = names.find(term, at)) {
    while (folders.lower_name_end(folder) <= at) ++folder;  // the names before it, empty ones included
    const std::size_t end = folders.lower_name_end(folder);
    if (at + term.size() > end) {
      ++at;  // the occurrence runs into the next name
      continue;
    }
    visit(folder);
    at = end;
    if (++folder == folders.size()) return;
  }
}

}  // namespace

std::string normalize_query(std::string_view query) { return core::to_lower(core::trim(query)); }

std::vector<SearchHit> rank_apps(const std::vector<AppEntry>& apps, std::string_view query,
                                 const std::vector<std::string_view>& terms) {
  // Paths are lower-cased only for a query that can look in them, never per keystroke otherwise.
  const bool path_like = std::any_of(terms.begin(), terms.end(), is_path_like);
  std::vector<Scored> matches;
  for (std::size_t i = 0; i < apps.size(); ++i) {
    const std::string path = path_like ? core::to_lower(apps[i].path) : std::string();
    if (const auto score = match_score(apps[i].name_lc, path, query, terms)) {
      matches.push_back({i, *score, apps[i].name.size()});
    }
  }
  keep_best(matches, app_hit_limit, [&](std::size_t a, std::size_t b) { return apps[a].name_lc < apps[b].name_lc; });
  std::vector<SearchHit> hits;
  for (const auto& match : matches) hits.push_back(app_hit(apps[match.index]));
  return hits;
}

std::vector<SearchHit> rank_folders(const FolderIndex& folders, std::string_view query,
                                    const std::vector<std::string_view>& terms) {
  const bool path_like = std::any_of(terms.begin(), terms.end(), is_path_like);
  std::vector<Scored> matches;
  const auto score = [&](std::size_t folder) {
    const std::string path = path_like ? core::to_lower(folders.path(folder)) : std::string();
    if (const auto found = match_score(folders.lower_name(folder), path, query, terms)) {
      matches.push_back({folder, *found, folders.path_size(folder)});
    }
  };
  if (const auto term = name_term(terms)) {
    for_each_name_holding(folders, *term, score);
  } else {
    for (std::size_t folder = 0; folder < folders.size(); ++folder) score(folder);
  }
  keep_best(matches, folder_hit_limit, [](std::size_t, std::size_t) { return false; });
  std::vector<SearchHit> hits;
  for (const auto& match : matches) hits.push_back(folder_hit(folders.path(match.index)));
  return hits;
}

void make_keys_unique(SearchResult& result) {
  std::set<std::string, std::less<>> used;
  for (auto* hits : {&result.apps, &result.folders}) {
    for (auto& hit : *hits) {
      std::string key = hit.key;
      for (int repeat = 2; used.contains(key); ++repeat) key = hit.key + "|" + std::to_string(repeat);
      hit.key = key;
      used.insert(std::move(key));
    }
  }
}

scanner::IconBatch attach_cached_icons(SearchResult& result, platform::Files& files, std::string_view icons_dir) {
  // One listing of the icons folder answers for every hit; names compare as the file system compares them,
  // ignoring case. A folder that cannot be listed holds no icon yet.
  std::unordered_set<std::string> cached;
  if (auto listed = files.list_names(icons_dir)) {
    for (const auto& entry : *listed) cached.insert(core::to_lower(entry.name));
  }
  scanner::IconBatch jobs;
  const auto attach = [&](SearchHit& hit) {
    std::string icon = windows_rules::icon_cache_name(icons_dir, hit.key, 0);
    if (cached.contains(core::to_lower(core::winpath::file_name(icon)))) {
      hit.icon = std::move(icon);
    } else {
      jobs.push_back({hit.key, hit.target, 0});
    }
  };
  for (auto& hit : result.apps) attach(hit);
  for (std::size_t i = 0; i < std::min(result.folders.size(), folder_icon_limit); ++i) attach(result.folders[i]);
  return jobs;
}

SearchReply search_global_body(SearchState& search, std::string_view query, std::string_view icons_dir) {
  search.platform().com.init_single_threaded();
  const std::string text = normalize_query(query);
  SearchReply reply;
  if (text.empty()) return reply;
  build_app_index(search);
  search.ensure_folder_index();
  const auto terms = core::split_white_space(text);
  search.with_index([&](const SearchIndex& index) {
    reply.result.apps = rank_apps(index.apps, text, terms);
    reply.result.folders = rank_folders(index.folders, text, terms);
    reply.result.indexing = !index.folders_built.has_value();
  });
  make_keys_unique(reply.result);
  reply.icon_jobs = attach_cached_icons(reply.result, search.platform().files, icons_dir);
  return reply;
}

const core::json::Record<SearchHit>& json_record(std::type_identity<SearchHit>) {
  static const core::json::Record<SearchHit> record{"SearchHit",
                                                    {{"key", &SearchHit::key},
                                                     {"name", &SearchHit::name},
                                                     {"path", &SearchHit::path},
                                                     {"kind", &SearchHit::kind},
                                                     {"target", &SearchHit::target},
                                                     {"reveal", &SearchHit::reveal},
                                                     {"icon", &SearchHit::icon}}};
  return record;
}

const core::json::Record<SearchResult>& json_record(std::type_identity<SearchResult>) {
  static const core::json::Record<SearchResult> record{
      "SearchResult",
      {{"apps", &SearchResult::apps}, {"folders", &SearchResult::folders}, {"indexing", &SearchResult::indexing}}};
  return record;
}

boost::json::value search_result_json(const SearchResult& result) { return core::json::write_value(result); }

}  // namespace orivane::search
