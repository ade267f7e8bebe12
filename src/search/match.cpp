/*
 * Decides whether an entry matches at all, then grades it. A single missing term rejects the entry
 * before any grading, and the grades are tried from best to worst, so the first test that holds
 * gives the score.
 */
#include "search/match.hpp"

#include <algorithm>
#include <array>

namespace orivane::search {
namespace {

constexpr std::string_view full_width_left_parenthesis = "\xef\xbc\x88";  // U+FF08

// Matches start on whole characters (both texts are valid UTF-8), so the character before one ends just there.
bool starts_a_word(std::string_view name, std::size_t at) {
  if (at == 0) return true;
  constexpr std::array<char, 5> separators{' ', '-', '_', '.', '('};
  if (std::find(separators.begin(), separators.end(), name[at - 1]) != separators.end()) return true;
  // The full-width parenthesis takes three bytes in UTF-8, so it is compared as a slice, not as a
  // single char like the separators above.
  return at >= full_width_left_parenthesis.size() &&
         name.substr(at - full_width_left_parenthesis.size(), full_width_left_parenthesis.size()) ==
             full_width_left_parenthesis;
}

bool occurs_at_word_start(std::string_view name, std::string_view term) {
  // `find` reports an empty term at position 0, which would count as a word start.
  if (term.empty()) return false;
  for (std::size_t at = name.find(term); at != std::string_view::npos; at = name.find(term, at + term.size())) {
    if (starts_a_word(name, at)) return true;
  }
  return false;
}

}  // namespace

bool is_path_like(std::string_view term) { return term.find_first_of("\\:") != std::string_view::npos; }

std::optional<int> match_score(std::string_view name, std::string_view path, std::string_view query,
                               const std::vector<std::string_view>& terms) {
  for (const auto term : terms) {
    const std::string_view haystack = is_path_like(term) && !path.empty() ? path : name;
    if (haystack.find(term) == std::string_view::npos) return std::nullopt;
  }
  // For the query "code": "code" scores 0, "codeblocks" 1, "vs code" 2 and "barcode" 3.
  if (name == query) return 0;
  if (name.starts_with(query)) return 1;
  if (!terms.empty() && occurs_at_word_start(name, terms.front())) return 2;
  return 3;
}

}  // namespace orivane::search
