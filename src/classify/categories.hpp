#pragma once
// The item categories: which fence an item belongs to, how categories are labelled for the user, and
// the order in which fences and items of different categories are sorted.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::classify {

struct Category {
  std::string_view key;
  std::string_view label;
  int rank = 0;
};

// Every category an item can get, in rank order.
extern const std::span<const Category> CategoryTable;

// One category as the state snapshot sends it.
struct CategoryEntry {
  std::string id;
  std::string name;
  std::int32_t order = 0;
};

const core::json::Record<CategoryEntry>& json_record(std::type_identity<CategoryEntry>);

// The whole table in rank order, as the pages receive it.
std::vector<CategoryEntry> category_entries();

// Label of the category, or the label of "other" for a key outside the table (such as "inbox").
std::string_view category_label(std::string_view key);

// Rank of the category; a key outside the table (such as "inbox") sorts after every category.
int category_rank(std::string_view key);

// Sort rank of a fence: its category's rank, or the middle of the table for a fence no category feeds,
// so user-made fences sit between the program's own categories and "inbox".
int fence_rank(const std::optional<std::string>& category);

}  // namespace orivane::classify
