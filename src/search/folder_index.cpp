/*
 * Stores folders in parallel arrays, one slot each, with names cut out of shared buffers by their
 * end offsets. path() and path_size() climb the parent links to a base and add the names on the
 * way back, so the links must reach a base without a cycle.
 */
#include "search/folder_index.hpp"

#include <unordered_map>

#include "core/winpath.hpp"

namespace orivane::search {
namespace {

std::string_view without_leading_separators(std::string_view name) {
  while (!name.empty() && core::winpath::is_separator(name.front())) name.remove_prefix(1);
  return name;
}

}  // namespace

FolderIndex::FolderIndex(const std::vector<FolderEntry>& entries) {
  // The keys are views into the paths of `entries`, which outlives this map.
  std::unordered_map<std::string_view, Parent> bases;
  for (const auto& entry : entries) {
    const std::string_view name = core::winpath::file_name(entry.path);
    // "D:\Work\Plans" has 13 bytes and a 5-byte name, leaving the 8-byte base "D:\Work\", shared
    // by all its siblings.
    const std::string_view base = std::string_view(entry.path).substr(0, entry.path.size() - name.size());
    auto found = bases.find(base);
    if (found == bases.end()) found = bases.emplace(base, add_base(std::string(base))).first;
    add(found->second, name, entry.name);
  }
  trim();
}

FolderIndex::Parent FolderIndex::add_base(std::string path) {
  m_bases.push_back(std::move(path));
  return Parent::base(m_bases.size() - 1);
}

void FolderIndex::add(Parent parent, std::string_view name, std::string_view lower_name) {
  m_names.append(without_leading_separators(name));
  // Adding "Work" and then "Plans" to an empty index records ends 4 and 9, so the second name is
  // bytes 4 to 9. Offsets have 32 bits, so each buffer must stay below 4 GiB.
  m_name_ends.push_back(static_cast<std::uint32_t>(m_names.size()));
  m_lower_names.append(lower_name);
  m_lower_ends.push_back(static_cast<std::uint32_t>(m_lower_names.size()));
  m_parents.push_back(parent);
}

void FolderIndex::trim() {
  m_bases.shrink_to_fit();
  m_names.shrink_to_fit();
  m_lower_names.shrink_to_fit();
  m_name_ends.shrink_to_fit();
  m_lower_ends.shrink_to_fit();
  m_parents.shrink_to_fit();
}

std::string FolderIndex::path(std::size_t folder) const {
  const Parent parent = m_parents[folder];
  return core::winpath::join(parent.is_base() ? m_bases[parent.index()] : path(parent.index()), name(folder));
}

std::size_t FolderIndex::path_size(std::size_t folder) const { return path_end(folder).size; }

// Follows core::winpath::join: a separator between the parent's path and the name unless that path is empty or
// already ends in one.
FolderIndex::PathEnd FolderIndex::path_end(std::size_t folder) const {
  const Parent parent = m_parents[folder];
  PathEnd end;
  if (parent.is_base()) {
    const std::string& base = m_bases[parent.index()];
    end = {base.size(), base.empty() ? '\0' : base.back()};
  } else {
    end = path_end(parent.index());
  }
  // Base "D:\" needs no separator, so "Work" below it gives 3 + 4 = 7; "Plans" below that gives 7
  // + 1 + 5 = 13.
  if (end.size > 0 && !core::winpath::is_separator(end.last)) {
    ++end.size;
    end.last = '\\';
  }
  const std::string_view own = name(folder);
  // An empty name has no last byte to read, so the end reached so far stands.
  if (!own.empty()) end = {end.size + own.size(), own.back()};
  return end;
}

}  // namespace orivane::search
