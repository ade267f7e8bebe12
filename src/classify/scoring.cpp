/*
 * Turns file extensions and texts into categories for the rules that call it. Extensions are
 * answered from a hash lookup; texts go through the keyword matcher, whose ids are spread as
 * points over the rows of KeywordRowScores, and best_row picks the winner. Scores pile up across
 * calls, so an object reused for another item needs clear first.
 */
#include "classify/scoring.hpp"

#include <algorithm>
#include <unordered_map>

#include "classify/keyword_matcher.hpp"

namespace orivane::classify {
namespace {

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx), so "原神" counts as 2
// although it takes 6 bytes.
std::size_t code_point_count(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string_view extension_category(std::string_view ext, ExtensionRows rows) {
  if (ext.empty()) return {};
  // Every file on the desktop asks, so the table's rows are read once into a lookup of the first row that
  // lists each extension.
  using Lookup = std::unordered_map<std::string_view, std::string_view>;
  static const auto lookup_of = [](ExtensionRows which) {
    Lookup first_rows;
    for (const auto& row : ExtensionTable) {
      if (which == ExtensionRows::content_only && (row.key == "tools" || row.key == "dev")) continue;
      // try_emplace never replaces an entry, which is what gives the earlier row the extension.
      for (const std::string_view text : row.texts) first_rows.try_emplace(text, row.key);
    }
    return first_rows;
  };
  static const Lookup all = lookup_of(ExtensionRows::all);
  static const Lookup content_only = lookup_of(ExtensionRows::content_only);
  const Lookup& lookup = rows == ExtensionRows::all ? all : content_only;
  const auto found = lookup.find(ext);
  return found == lookup.end() ? std::string_view() : found->second;
}

// An empty piece would match every text; an empty list matches none.
bool contains_any(std::string_view text, TextList pieces) {
  return std::ranges::any_of(pieces, [text](std::string_view piece) { return text.find(piece) != text.npos; });
}

// Row i here must stay row i of KeywordTable, because add_to_rows_of uses the matcher's row
// indexes on m_scores directly.
KeywordRowScores::KeywordRowScores() {
  m_scores.reserve(KeywordTable.size());
  for (const auto& row : KeywordTable) m_scores.push_back({row.key});
}

void KeywordRowScores::clear() {
  for (auto& score : m_scores) score.score = 0;
}

void KeywordRowScores::add_found(std::initializer_list<std::string_view> texts, int each) {
  keyword_table_matcher().find(texts, m_found);
  for (const KeywordId id : m_found) add_to_rows_of(id, each);
}

void KeywordRowScores::add_found_in_name(std::string_view name) {
  const auto& matcher = keyword_table_matcher();
  matcher.find({name}, m_found);
  for (const KeywordId id : m_found) add_to_rows_of(id, name_points(matcher.keywords()[id]));
}

void KeywordRowScores::add_to_row(std::string_view key, int points) {
  for (auto& score : m_scores) {
    if (score.key == key) score.score += points;
  }
}

void KeywordRowScores::add_to_rows_of(KeywordId id, int points) {
  for (const std::size_t row : keyword_table_matcher().rows_of(id)) m_scores[row].score += points;
}

RowScore best_row(std::span<const RowScore> scores) {
  RowScore best;
  for (const auto& score : scores) {
    if (score.score > best.score) best = score;
  }
  return best;
}

// A non-empty keyword earns 6 to 11 points: "qq" gets 7, and "photoshop" with its 9 characters
// stops at 11.
int name_points(std::string_view keyword) {
  return 5 + static_cast<int>(std::min<std::size_t>(code_point_count(keyword), 6));
}

}  // namespace orivane::classify
