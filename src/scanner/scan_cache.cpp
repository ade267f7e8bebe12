/*
 * Keeps the entry maps in a list ordered by last use, so each lookup also settles which set is
 * dropped next.
 */
#include "scanner/scan_cache.hpp"

#include <algorithm>

namespace orivane::scanner {

ScanCache::Entries& ScanCache::entries_for(const std::string& folder_set) {
  const auto found = std::find_if(sets_.begin(), sets_.end(), [&](const auto& set) { return set.first == folder_set; });
  if (found != sets_.end()) {
    // Splicing relinks the node instead of copying it, so pointers to the set's entries stay
    // valid.
    sets_.splice(sets_.begin(), sets_, found);
  } else {
    sets_.emplace_front(folder_set, Entries{});
    if (sets_.size() > kept_sets) sets_.pop_back();
  }
  return sets_.front().second;
}

std::size_t ScanCache::size() const {
  std::size_t total = 0;
  for (const auto& set : sets_) total += set.second.size();
  return total;
}

}  // namespace orivane::scanner
