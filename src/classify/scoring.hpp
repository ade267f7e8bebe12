#pragma once
// Lookups and keyword scoring shared by the item rules and the drive-root folder rules.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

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

// Points each keyword earns on the texts at hand; an empty keyword earns none.
using KeywordPoints = std::function<int(std::string_view keyword)>;

// The score of every KeywordTable row, in table order.
std::vector<RowScore> score_keyword_rows(const KeywordPoints& points);

// The first row whose score beats every earlier one (ties keep the earlier row); "" when no row
// scored above 0.
RowScore best_row(std::span<const RowScore> scores);

// Points a keyword earns by matching the name: longer keywords are stronger evidence, up to 6 characters.
int name_points(std::string_view keyword);

}  // namespace orivane::classify
