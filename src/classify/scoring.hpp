#pragma once
// Lookups and keyword scoring shared by the item rules and the drive-root folder rules.

#include <span>
#include <string_view>
#include <vector>

#include "classify/keyword_matcher.hpp"
#include "classify/tables.hpp"

namespace orivane::classify {

enum class ExtensionRows {
  all,
  // Only rows that say what a file holds (document, image, media, archive): a shortcut to a script
  // or an installer says more through its name than through its target's extension.
  content_only,
};

// Key of the first ExtensionTable row that lists the extension; "" when none does.
std::string_view extension_category(std::string_view ext, ExtensionRows rows);

bool contains_any(std::string_view text, TextList pieces);

struct RowScore {
  std::string_view key;
  int score = 0;
};

// The score of every KeywordTable row, in table order, from the points each keyword earned on the texts at hand
// (indexed by KeywordId of keyword_table_matcher()).
std::vector<RowScore> score_keyword_rows(std::span<const int> points);

// Adds `each` to the points of every keyword found.
void add_keyword_points(std::span<int> points, std::span<const KeywordId> found, int each);

// Adds name_points to every keyword that matches the name.
void add_name_points(std::span<int> points, std::string_view name);

// The first row whose score beats every earlier one (ties keep the earlier row); "" when no row
// scored above 0.
RowScore best_row(std::span<const RowScore> scores);

// Points a keyword earns by matching the name: longer keywords are stronger evidence, up to 6 characters.
int name_points(std::string_view keyword);

}  // namespace orivane::classify
