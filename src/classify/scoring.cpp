#include "classify/scoring.hpp"

#include <algorithm>

#include "classify/classify.hpp"

namespace orivane::classify {
namespace {

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool is_ascii_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::size_t code_point_count(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

bool keyword_match(std::string_view text, std::string_view keyword) {
  if (!is_ascii(keyword)) return text.find(keyword) != std::string_view::npos;
  for (auto at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
    const auto end = at + keyword.size();
    const bool bounded_before = at == 0 || !is_ascii_alphanumeric(text[at - 1]);
    const bool bounded_after = end == text.size() || !is_ascii_alphanumeric(text[end]);
    if (bounded_before && bounded_after) return true;
  }
  return false;
}

std::string_view extension_category(std::string_view ext, ExtensionRows rows) {
  if (ext.empty()) return {};
  for (const auto& row : ExtensionTable) {
    if (rows == ExtensionRows::content_only && (row.key == "tools" || row.key == "dev")) continue;
    if (std::ranges::find(row.texts, ext) != row.texts.end()) return row.key;
  }
  return {};
}

bool contains_any(std::string_view text, TextList pieces) {
  return std::ranges::any_of(pieces, [text](std::string_view piece) { return text.find(piece) != text.npos; });
}

std::vector<RowScore> score_keyword_rows(const KeywordPoints& points) {
  std::vector<RowScore> scores;
  scores.reserve(KeywordTable.size());
  for (const auto& row : KeywordTable) {
    RowScore score{row.key};
    for (const auto keyword : row.texts) {
      if (!keyword.empty()) score.score += points(keyword);
    }
    scores.push_back(score);
  }
  return scores;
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
