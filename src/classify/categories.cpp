#include "classify/categories.hpp"

#include <algorithm>

namespace orivane::classify {
namespace {

constexpr int kUnknownCategoryRank = 99;
constexpr int kUncategorisedFenceRank = 50;

const Category* find_category(std::string_view key) {
  const auto found = std::ranges::find(CategoryTable, key, &Category::key);
  return found == CategoryTable.end() ? nullptr : &*found;
}

}  // namespace

std::string_view category_label(std::string_view key) {
  const Category* category = find_category(key);
  return category ? category->label : category_label("other");
}

int category_rank(std::string_view key) {
  const Category* category = find_category(key);
  return category ? category->rank : kUnknownCategoryRank;
}

int fence_rank(const std::optional<std::string>& category) {
  return category ? category_rank(*category) : kUncategorisedFenceRank;
}

}  // namespace orivane::classify
