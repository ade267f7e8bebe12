#pragma once
// Finds every keyword of a keyword table that keyword_match accepts in a text, in one pass over the text: an
// Aho–Corasick automaton over the table's distinct keywords, built once. Testing each of the ~500 keywords
// one by one would search every text hundreds of times.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "classify/tables.hpp"

namespace orivane::classify {

// Index of a distinct keyword in KeywordMatcher::keywords().
using KeywordId = std::uint16_t;

class KeywordMatcher {
 public:
  explicit KeywordMatcher(std::span<const CategoryTexts> rows);

  // The distinct non-empty keywords of the table, by id.
  std::span<const std::string_view> keywords() const { return m_keywords; }
  // For each row, the id of each of its non-empty keywords in row order; a keyword listed twice is there twice.
  const std::vector<std::vector<KeywordId>>& row_keywords() const { return m_row_keywords; }
  // The index of every row that lists the keyword, ascending; a row that lists it twice is there twice.
  std::span<const std::size_t> rows_of(KeywordId id) const {
    return std::span(m_listing_rows).subspan(m_listing_starts[id], m_listing_starts[id + 1u] - m_listing_starts[id]);
  }

  // The ids of the keywords that keyword_match finds in at least one of the texts, each once, ascending.
  std::vector<KeywordId> find(std::initializer_list<std::string_view> texts) const;
  // The same into `found`, replacing what it held: a caller searching many texts keeps one buffer.
  void find(std::initializer_list<std::string_view> texts, std::vector<KeywordId>& found) const;

 private:
  struct Edge {
    unsigned char byte;
    int to;
  };
  struct Node {
    std::vector<Edge> edges;  // sorted by byte; the root's live in m_root_next
    int fail = 0;             // the node of the longest proper suffix that is in the trie
    int output = -1;          // the keyword that ends here
    int next_output = -1;     // the nearest node on the fail chain that ends a keyword
  };

  void index_rows_by_keyword();
  int child(int node, unsigned char byte) const;
  void find_in(std::string_view text, std::vector<KeywordId>& found) const;

  std::vector<std::string_view> m_keywords;
  std::vector<bool> m_ascii;  // by id: an ASCII keyword must stand as a whole word
  std::vector<std::vector<KeywordId>> m_row_keywords;
  // rows_of(id) is m_listing_rows from m_listing_starts[id] to m_listing_starts[id + 1]: one block for all.
  std::vector<std::size_t> m_listing_starts;
  std::vector<std::size_t> m_listing_rows;
  std::vector<Node> m_nodes;
  int m_root_next[256]{};  // 0 (the root itself) where no keyword starts with the byte
};

// The matcher of KeywordTable.
const KeywordMatcher& keyword_table_matcher();

}  // namespace orivane::classify
