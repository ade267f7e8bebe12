#include "search/global_search.hpp"

#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <set>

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

boost::json::value optional_json(const std::optional<std::string>& text) {
  return text ? boost::json::value(*text) : boost::json::value(nullptr);
}

boost::json::array hits_json(const std::vector<SearchHit>& hits) {
  boost::json::array out;
  out.reserve(hits.size());
  for (const auto& hit : hits) {
    out.push_back(boost::json::object{{"key", hit.key},
                                      {"name", hit.name},
                                      {"path", hit.path},
                                      {"kind", hit.kind},
                                      {"target", hit.target},
                                      {"reveal", optional_json(hit.reveal)},
                                      {"icon", optional_json(hit.icon)}});
  }
  return out;
}

}  // namespace

std::string normalize_query(std::string_view query) { return core::to_lower(core::trim(query)); }

std::vector<SearchHit> rank_apps(const std::vector<AppEntry>& apps, std::string_view query,
                                 const std::vector<std::string_view>& terms) {
  std::vector<Scored<AppEntry>> matches;
  for (const auto& app : apps) {
    if (const auto score = match_score(app.name_lc, core::to_lower(app.path), query, terms)) {
      matches.push_back({&app, *score});
    }
  }
  std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
    if (a.score != b.score) return a.score < b.score;
    if (a.entry->name.size() != b.entry->name.size()) return a.entry->name.size() < b.entry->name.size();
    return a.entry->name_lc < b.entry->name_lc;
  });
  std::vector<SearchHit> hits;
  for (std::size_t i = 0; i < std::min(matches.size(), app_hit_limit); ++i) hits.push_back(app_hit(*matches[i].entry));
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
  std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
    if (a.score != b.score) return a.score < b.score;
    return a.entry->path.size() < b.entry->path.size();
  });
  std::vector<SearchHit> hits;
  for (std::size_t i = 0; i < std::min(matches.size(), folder_hit_limit); ++i) {
    hits.push_back(folder_hit(*matches[i].entry));
  }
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

boost::json::value search_result_json(const SearchResult& result) {
  return boost::json::object{
      {"apps", hits_json(result.apps)}, {"folders", hits_json(result.folders)}, {"indexing", result.indexing}};
}

}  // namespace orivane::search
