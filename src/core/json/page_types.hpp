#pragma once
// The TypeScript declarations of the records pages receive, printed from the same field tables that read,
// write and compare them, so the pages' types cannot drift from what the native side sends. Every key is
// written, so every field is present; an optional field is `T | null`.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orivane::core::json {

class PageTypes {
 public:
  // Declares the interface `name` once, for the record at `identity`; `body(*this)` gives its fields'
  // lines and is asked only the first time, after the name is taken, so a record may nest itself.
  // Another record under a taken name is a conflict, reported by `conflicts()`.
  template <typename Body>
  void declare(std::string_view name, const void* identity, const Body& body) {
    const auto [slot, added] = m_declarations.try_emplace(std::string(name), Declaration{identity, {}});
    if (!added) {
      if (slot->second.identity != identity) m_conflicts.push_back(std::string(name));
      return;
    }
    std::string lines = body(*this);
    m_declarations.at(std::string(name)).lines = std::move(lines);
  }

  // Every interface declared, in name order.
  std::string text() const;
  const std::vector<std::string>& conflicts() const { return m_conflicts; }

 private:
  struct Declaration {
    const void* identity;
    std::string lines;
  };
  std::map<std::string, Declaration, std::less<>> m_declarations;
  std::vector<std::string> m_conflicts;
};

// An element type inside `T[]`: a union needs brackets.
std::string page_element_type(const std::string& type);

}  // namespace orivane::core::json
