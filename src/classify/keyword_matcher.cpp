#include "classify/keyword_matcher.hpp"

#include <algorithm>
#include <deque>
#include <numeric>
#include <string>
#include <unordered_map>

#include "classify/classify.hpp"

namespace orivane::classify {
namespace {

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool is_ascii_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool stands_as_word(std::string_view text, std::size_t start, std::size_t end) {
  const bool bounded_before = start == 0 || !is_ascii_alphanumeric(text[start - 1]);
  const bool bounded_after = end == text.size() || !is_ascii_alphanumeric(text[end]);
  return bounded_before && bounded_after;
}

}  // namespace

bool keyword_match(std::string_view text, std::string_view keyword) {
  if (!is_ascii(keyword)) return text.find(keyword) != std::string_view::npos;
  for (auto at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
    if (stands_as_word(text, at, at + keyword.size())) return true;
  }
  return false;
}

KeywordMatcher::KeywordMatcher(std::span<const CategoryTexts> rows) {
  m_nodes.emplace_back();
  std::unordered_map<std::string_view, KeywordId> ids;
  for (const auto& row : rows) {
    auto& row_ids = m_row_keywords.emplace_back();
    for (const auto keyword : row.texts) {
      if (keyword.empty()) continue;
      const auto [slot, added] = ids.try_emplace(keyword, static_cast<KeywordId>(m_keywords.size()));
      row_ids.push_back(slot->second);
      if (!added) continue;
      m_keywords.push_back(keyword);
      m_ascii.push_back(is_ascii(keyword));
      int node = 0;
      for (const char c : keyword) {
        const auto byte = static_cast<unsigned char>(c);
        auto& edges = m_nodes[static_cast<std::size_t>(node)].edges;
        const auto at = std::ranges::lower_bound(edges, byte, {}, &Edge::byte);
        if (at != edges.end() && at->byte == byte) {
          node = at->to;
          continue;
        }
        const int created = static_cast<int>(m_nodes.size());
        edges.insert(at, Edge{byte, created});
        m_nodes.emplace_back();
        node = created;
      }
      m_nodes[static_cast<std::size_t>(node)].output = slot->second;
    }
  }
  index_rows_by_keyword();
  for (const auto& edge : m_nodes[0].edges) m_root_next[edge.byte] = edge.to;

  // Breadth first, so that every fail node is finished before the nodes that lead to it.
  std::deque<int> queue;
  for (const auto& edge : m_nodes[0].edges) queue.push_back(edge.to);
  while (!queue.empty()) {
    const int node = queue.front();
    queue.pop_front();
    for (const auto& edge : m_nodes[static_cast<std::size_t>(node)].edges) {
      int fail = m_nodes[static_cast<std::size_t>(node)].fail;
      int next = child(fail, edge.byte);
      while (next < 0) {
        fail = m_nodes[static_cast<std::size_t>(fail)].fail;
        next = child(fail, edge.byte);
      }
      Node& target = m_nodes[static_cast<std::size_t>(edge.to)];
      target.fail = next;
      const Node& suffix = m_nodes[static_cast<std::size_t>(next)];
      target.next_output = suffix.output >= 0 ? next : suffix.next_output;
      queue.push_back(edge.to);
    }
  }
}

// Turns row_keywords around, so that a keyword found leads straight to its rows.
void KeywordMatcher::index_rows_by_keyword() {
  m_listing_starts.assign(m_keywords.size() + 1, 0);
  for (const auto& ids : m_row_keywords) {
    for (const KeywordId id : ids) ++m_listing_starts[id + 1u];
  }
  std::partial_sum(m_listing_starts.begin(), m_listing_starts.end(), m_listing_starts.begin());
  m_listing_rows.resize(m_listing_starts.back());
  auto next = m_listing_starts;
  for (std::size_t row = 0; row < m_row_keywords.size(); ++row) {
    for (const KeywordId id : m_row_keywords[row]) m_listing_rows[next[id]++] = row;
  }
}

// The node reached from `node` by `byte`; -1 when there is no edge (the root always has one).
int KeywordMatcher::child(int node, unsigned char byte) const {
  if (node == 0) return m_root_next[byte];
  const auto& edges = m_nodes[static_cast<std::size_t>(node)].edges;
  const auto at = std::ranges::lower_bound(edges, byte, {}, &Edge::byte);
  return at != edges.end() && at->byte == byte ? at->to : -1;
}

void KeywordMatcher::find_in(std::string_view text, std::vector<KeywordId>& found) const {
  int node = 0;
  for (std::size_t end = 1; end <= text.size(); ++end) {
    const auto byte = static_cast<unsigned char>(text[end - 1]);
    int next = child(node, byte);
    while (next < 0) {
      node = m_nodes[static_cast<std::size_t>(node)].fail;
      next = child(node, byte);
    }
    node = next;
    const Node& reached = m_nodes[static_cast<std::size_t>(node)];
    for (int at = reached.output >= 0 ? node : reached.next_output; at >= 0;
         at = m_nodes[static_cast<std::size_t>(at)].next_output) {
      const auto id = static_cast<KeywordId>(m_nodes[static_cast<std::size_t>(at)].output);
      if (!m_ascii[id] || stands_as_word(text, end - m_keywords[id].size(), end)) found.push_back(id);
    }
  }
}

std::vector<KeywordId> KeywordMatcher::find(std::initializer_list<std::string_view> texts) const {
  std::vector<KeywordId> found;
  find(texts, found);
  return found;
}

void KeywordMatcher::find(std::initializer_list<std::string_view> texts, std::vector<KeywordId>& found) const {
  found.clear();
  for (const auto text : texts) find_in(text, found);
  // The iterator forms: clang 14 cannot take libstdc++ 12's ranges::unique.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

const KeywordMatcher& keyword_table_matcher() {
  static const KeywordMatcher matcher(KeywordTable);
  return matcher;
}

}  // namespace orivane::classify
