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

const core::json::Record<CategoryEntry>& json_record(std::type_identity<CategoryEntry>) {
  static const core::json::Record<CategoryEntry> record{
      "Category", {{"id", &CategoryEntry::id}, {"name", &CategoryEntry::name}, {"order", &CategoryEntry::order}}};
  return record;
}

std::vector<CategoryEntry> category_entries() {
  std::vector<CategoryEntry> entries;
  entries.reserve(CategoryTable.size());
  for (const Category& category : CategoryTable) {
    entries.push_back({std::string(category.key), std::string(category.label), category.rank});
  }
  return entries;
}

}  // namespace orivane::classify
