#pragma once
// The attributes the world keeps for file-system entries, which Linux files do not carry: "attributes":
// {"<lower-case path>": ["hidden", "system", "readonly"]}, words in the order written.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

enum class AttributeWord { hidden, system, readonly };

using AttributeWords = std::vector<AttributeWord>;
using AttributesEntry = core::json::Keyed<AttributeWords>;  // by lower-case path

// The file attribute bits the words stand for, and the words of the bits the world keeps (in the order above).
std::uint32_t attribute_bits(const AttributeWords& words);
AttributeWords attribute_words(std::uint32_t bits);

// The stored bits looked up by path and by folder, made once per state: a walk lists every folder of a drive and
// must not scan the whole store for each.
class AttributeIndex {
 public:
  using Names = std::unordered_map<std::string, std::uint32_t>;  // lower-case name -> bits

  AttributeIndex() = default;
  explicit AttributeIndex(const AttributesEntry& attributes);

  bool empty() const { return m_paths.empty(); }
  // The bits stored for the path id, 0 when none.
  std::uint32_t of(std::string_view path_id) const;
  // The entries of the folder (its path id, without a trailing separator) with stored bits; null when none.
  const Names* in_folder(std::string_view folder_id) const;

 private:
  std::unordered_map<std::string, std::uint32_t> m_paths;
  std::unordered_map<std::string, Names> m_folders;  // parent path id -> its entries
};

}  // namespace orivane::platform::sim

namespace orivane::core::json {

template <>
struct Rule<platform::sim::AttributeWord> {
  using Word = platform::sim::AttributeWord;
  static constexpr std::string_view expected = "hidden, system or readonly";
  static bool read(EventReader& in, Word& out);
  static void write(Writer& out, Word value);
  static bool equal(Word a, Word b) { return a == b; }
  static std::string page_type(PageTypes&) { return R"("hidden" | "system" | "readonly")"; }
};

}  // namespace orivane::core::json
