#pragma once
// The folders of the fixed drives as the search keeps them: a folder is its parent's place and its name, the
// names back to back in two shared buffers (as listed, and in full lower case), so a large index costs a few
// dozen bytes a folder and not a full path each. Paths are made only for the folders a search shows.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace orivane::search {

// One folder written out: what the index gives back for a place in it.
struct FolderEntry {
  std::string name;  // the folder's own name in full lower case
  std::string path;  // the full path in the case the listing gave
  bool operator==(const FolderEntry&) const = default;
};

class FolderIndex {
 public:
  // Where a folder hangs: under another folder of the index, or under a base path kept beside them (a drive's
  // root, or the parent of a folder given by its whole path).
  class Parent {
   public:
    static Parent folder(std::size_t index) { return Parent(static_cast<std::uint32_t>(index)); }
    static Parent base(std::size_t index) { return Parent(base_mark | static_cast<std::uint32_t>(index)); }

   private:
    friend class FolderIndex;
    static constexpr std::uint32_t base_mark = 0x8000'0000u;
    explicit Parent(std::uint32_t value) : m_value(value) {}
    bool is_base() const { return (m_value & base_mark) != 0; }
    std::size_t index() const { return m_value & ~base_mark; }
    std::uint32_t m_value;
  };

  FolderIndex() = default;
  // Folders given by whole paths, each path's parent kept as a base.
  FolderIndex(
      const std::vector<FolderEntry>& entries);  // NOLINT(google-explicit-constructor): plain entries are an index

  // Adds a base path; folders directly below it name it by the returned parent.
  Parent add_base(std::string path);
  // Adds a folder: its name as listed, and in full lower case. The path is made as core::winpath::join makes it.
  void add(Parent parent, std::string_view name, std::string_view lower_name);
  // Gives back the room the buffers grew into beyond what they hold.
  void trim();

  std::size_t size() const { return m_parents.size(); }
  bool empty() const { return m_parents.empty(); }
  std::string_view lower_name(std::size_t folder) const { return slice(m_lower_names, m_lower_ends, folder); }
  std::string path(std::size_t folder) const;
  // The byte length of path(folder), without making it.
  std::size_t path_size(std::size_t folder) const;
  FolderEntry entry(std::size_t folder) const { return {std::string(lower_name(folder)), path(folder)}; }

  // Every lower-case name back to back, in index order, with where each one ends: for scanning them in one pass.
  std::string_view lower_names() const { return m_lower_names; }
  std::size_t lower_name_end(std::size_t folder) const { return m_lower_ends[folder]; }

  // The folders written out one by one, in index order.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = FolderEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = FolderEntry;
    Iterator(const FolderIndex& index, std::size_t at) : m_index(&index), m_at(at) {}
    FolderEntry operator*() const { return m_index->entry(m_at); }
    Iterator& operator++() {
      ++m_at;
      return *this;
    }
    bool operator==(const Iterator& other) const { return m_at == other.m_at; }

   private:
    const FolderIndex* m_index;
    std::size_t m_at;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  struct PathEnd {
    std::size_t size = 0;
    char last = '\0';  // the path's last byte; none when it is empty
  };

  static std::string_view slice(const std::string& names, const std::vector<std::uint32_t>& ends, std::size_t at) {
    const std::size_t start = at == 0 ? 0 : ends[at - 1];
    return std::string_view(names).substr(start, ends[at] - start);
  }
  std::string_view name(std::size_t folder) const { return slice(m_names, m_name_ends, folder); }
  PathEnd path_end(std::size_t folder) const;

  std::vector<std::string> m_bases;
  std::string m_names;        // as listed, leading separators dropped as a join drops them
  std::string m_lower_names;  // in full lower case, as matched
  std::vector<std::uint32_t> m_name_ends;
  std::vector<std::uint32_t> m_lower_ends;
  std::vector<Parent> m_parents;
};

}  // namespace orivane::search
