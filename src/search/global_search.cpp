#include "search/global_search.hpp"

#include <algorithm>
#include <set>

#include "core/json/json.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "search/app_index.hpp"
#include "search/match.hpp"
#include "search/search_state.hpp"
#include "win/icon_cache_name.hpp"

namespace orivane::search {
namespace {

template <typename Entry>
struct Scored {
  const Entry* entry;
  int score;
};

// The first `limit` matches in the order `before` gives, ties kept in index order as a stable sort keeps them;
// only the kept ones are fully sorted, so a short query matching much of the index stays cheap.
template <typename Entry, typename Before>
void keep_best(std::vector<Scored<Entry>>& matches, std::size_t limit, Before before) {
  const auto order = [&](const Scored<Entry>& a, const Scored<Entry>& b) {
    if (before(a, b)) return true;
    if (before(b, a)) return false;
    return a.entry < b.entry;  // entries lie in one vector, in index order
  };
  const std::size_t kept = std::min(matches.size(), limit);
  std::partial_sort(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(kept), matches.end(), order);
  matches.resize(kept);
}

std::string hit_key(std::string_view target) { return std::string(hit_key_prefix) + core::to_lower(target); }

SearchHit app_hit(const AppEntry& app) {
  return {hit_key(app.target), app.name, app.path, "app", app.target, app.reveal, std::nullopt};
}

SearchHit folder_hit(const FolderEntry& folder) {
  return {hit_key(folder.path), std::string(core::winpath::file_name(folder.path)),
          folder.path,          "folder",
          folder.path,          folder.path,
          std::nullopt};
}

}  // namespace

std::string normalize_query(std::string_view query) { return core::to_lower(core::trim(query)); }

std::vector<SearchHit> rank_apps(const std::vector<AppEntry>& apps, std::string_view query,
                                 const std::vector<std::string_view>& terms) {
  // Paths are lower-cased only for a query that can look in them, never per keystroke otherwise.
  const bool path_like = std::any_of(terms.begin(), terms.end(), is_path_like);
  std::vector<Scored<AppEntry>> matches;
  for (const auto& app : apps) {
    const std::string path = path_like ? core::to_lower(app.path) : std::string();
    if (const auto score = match_score(app.name_lc, path, query, terms)) {
      matches.push_back({&app, *score});
    }
  }
  keep_best(matches, app_hit_limit, [](const auto& a, const auto& b) {
    if (a.score != b.score) return a.score < b.score;
    if (a.entry->name.size() != b.entry->name.size()) return a.entry->name.size() < b.entry->name.size();
    return a.entry->name_lc < b.entry->name_lc;
  });
  std::vector<SearchHit> hits;
  for (const auto& match : matches) hits.push_back(app_hit(*match.entry));
  return hits;
}

std::vector<SearchHit> rank_folders(const std::vector<FolderEntry>& folders, std::string_view query,
                                    const std::vector<std::string_view>& terms) {
  const bool path_like = std::any_of(terms.begin(), terms.end(), is_path_like);
  std::vector<Scored<FolderEntry>> matches;
  for (const auto& folder : folders) {
    const std::string path = path_like ? core::to_lower(folder.path) : std::string();
    if (const auto score = match_score(folder.name, path, query, terms)) matches.push_back({&folder, *score});
  }
  keep_best(matches, folder_hit_limit, [](const auto& a, const auto& b) {
    if (a.score != b.score) return a.score < b.score;
    return a.entry->path.size() < b.entry->path.size();
  });
  std::vector<SearchHit> hits;
  for (const auto& match : matches) hits.push_back(folder_hit(*match.entry));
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
  scanner::IconBatch jobs;
  const auto attach = [&](SearchHit& hit) {
    std::string cached = win::icon_cache_name(icons_dir, hit.key, 0);
    if (files.exists(cached)) {
      hit.icon = std::move(cached);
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
