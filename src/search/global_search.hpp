#pragma once
// Global search: the query trimmed and lower-cased, every application and folder matched and ranked, the
// lists cut, and hits that carry what the page needs to show, open, reveal and pin them, with a cached icon
// where there is one. Icons not cached yet become jobs for the icon thread.

#include <boost/json/value.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"
#include "platform/files.hpp"
#include "scanner/icon_request.hpp"
#include "search/search_index.hpp"

namespace orivane::search {

class SearchState;

inline constexpr std::size_t app_hit_limit = 24;
inline constexpr std::size_t folder_hit_limit = 60;
inline constexpr std::size_t folder_icon_limit = 30;  // later folder hits get no icon and queue none
inline constexpr std::string_view hit_key_prefix = "search|";

struct SearchHit {
  std::string key;  // "search|" and the lower-case target, made unique within one reply
  std::string name;
  std::string path;
  std::string kind;  // "app" or "folder"
  std::string target;
  std::optional<std::string> reveal;
  std::optional<std::string> icon;
  bool operator==(const SearchHit&) const = default;
};

struct SearchResult {
  std::vector<SearchHit> apps;
  std::vector<SearchHit> folders;
  bool indexing = false;  // no folder walk has completed yet
};

const core::json::Record<SearchHit>& json_record(std::type_identity<SearchHit>);
const core::json::Record<SearchResult>& json_record(std::type_identity<SearchResult>);

// The query as matched: trimmed of White_Space and in full lower case.
std::string normalize_query(std::string_view query);

// The matching entries, best first, cut to their limits.
std::vector<SearchHit> rank_apps(const std::vector<AppEntry>& apps, std::string_view query,
                                 const std::vector<std::string_view>& terms);
std::vector<SearchHit> rank_folders(const FolderIndex& folders, std::string_view query,
                                    const std::vector<std::string_view>& terms);

// A key used earlier in the reply (applications first, then folders) gets "|2", "|3", … so that each row,
// icon file and icon job has its own.
void make_keys_unique(SearchResult& result);

// Sets the icon of every application hit and of the first 30 folder hits whose icon is cached, and gives the
// icon jobs of the others. The icons folder is listed once for all of them.
scanner::IconBatch attach_cached_icons(SearchResult& result, platform::Files& files, std::string_view icons_dir);

struct SearchReply {
  SearchResult result;
  scanner::IconBatch icon_jobs;
};

// The whole search on the calling thread (a COM apartment is joined first): refreshes the application index
// when due, starts the folder walk when due, and answers from the indexes as they are. A blank query touches
// neither index.
SearchReply search_global_body(SearchState& search, std::string_view query, std::string_view icons_dir);

boost::json::value search_result_json(const SearchResult& result);

}  // namespace orivane::search
