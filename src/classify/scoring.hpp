#pragma once
// Lookups and keyword scoring shared by the item rules and the drive-root folder rules.

#include <initializer_list>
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

// The score of every KeywordTable row, in table order, from the keywords found in the texts at hand. Each
// keyword found adds its points to every row that lists it (twice to a row that lists it twice); only found
// keywords are visited, as a text matches a handful of the table's hundreds.
class KeywordRowScores {
 public:
  KeywordRowScores();

  // Every row back to 0.
  void clear();

  // Adds `each` for every keyword found in at least one of the texts, however often.
  void add_found(std::initializer_list<std::string_view> texts, int each);
  // Adds name_points of every keyword found in the name.
  void add_found_in_name(std::string_view name);
  // Adds points to the row of the key.
  void add_to_row(std::string_view key, int points);

  std::span<const RowScore> rows() const { return m_scores; }

 private:
  void add_to_rows_of(KeywordId id, int points);

  std::vector<RowScore> m_scores;
  std::vector<KeywordId> m_found;  // one buffer for every search
};

// The first row whose score beats every earlier one (ties keep the earlier row); "" when no row
// scored above 0.
RowScore best_row(std::span<const RowScore> scores);

// Points a keyword earns by matching the name: longer keywords are stronger evidence, up to 6 characters.
int name_points(std::string_view keyword);

}  // namespace orivane::classify
