#pragma once
// Items classified by earlier scans, by lower-cased path, kept apart for each of the few folder sets scanned
// last: switching back to a space finds its entries already read and classified, and only what changed
// since is read again. The oldest set is dropped when a new one would exceed the limit.

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "scanner/desktop_item.hpp"

namespace orivane::scanner {

class ScanCache {
 public:
  struct Entry {
    DesktopItem item;
    std::uint64_t scan = 0;  // the last scan that listed it: an id listed twice in one scan counts once
  };
  using Entries = std::unordered_map<std::string, Entry>;

  // Enough for switching among the spaces a user keeps at hand without holding every space ever visited.
  static constexpr std::size_t kept_sets = 4;

  // The entries of one folder set, made the most recent; an unknown set starts empty.
  Entries& entries_for(const std::string& folder_set);

  // A number no earlier scan had, to mark the entries a scan lists.
  std::uint64_t next_scan() { return ++scans_; }

  // Entries over all kept sets.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  void clear() { sets_.clear(); }

 private:
  std::list<std::pair<std::string, Entries>> sets_;  // most recent first
  std::uint64_t scans_ = 0;
};

}  // namespace orivane::scanner
