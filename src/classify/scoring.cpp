#include "classify/scoring.hpp"

#include <algorithm>
#include <unordered_map>

#include "classify/keyword_matcher.hpp"

namespace orivane::classify {
namespace {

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

bool contains_any(std::string_view text, TextList pieces) {
  return std::ranges::any_of(pieces, [text](std::string_view piece) { return text.find(piece) != text.npos; });
}

std::vector<RowScore> score_keyword_rows(std::span<const int> points) {
  const auto& rows = keyword_table_matcher().row_keywords();
  std::vector<RowScore> scores;
  scores.reserve(KeywordTable.size());
  for (std::size_t row = 0; row < KeywordTable.size(); ++row) {
    RowScore score{KeywordTable[row].key};
    for (const KeywordId id : rows[row]) score.score += points[id];
    scores.push_back(score);
  }
  return scores;
}

void add_keyword_points(std::span<int> points, std::span<const KeywordId> found, int each) {
  for (const KeywordId id : found) points[id] += each;
}

void add_name_points(std::span<int> points, std::string_view name) {
  const auto& matcher = keyword_table_matcher();
  for (const KeywordId id : matcher.find({name})) points[id] += name_points(matcher.keywords()[id]);
}

RowScore best_row(std::span<const RowScore> scores) {
  RowScore best;
  for (const auto& score : scores) {
    if (score.score > best.score) best = score;
  }
  return best;
}

int name_points(std::string_view keyword) {
  return 5 + static_cast<int>(std::min<std::size_t>(code_point_count(keyword), 6));
}

}  // namespace orivane::classify
