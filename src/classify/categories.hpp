#pragma once
// The item categories: which fence an item belongs to, how categories are labelled for the user, and
// the order in which fences and items of different categories are sorted.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orivane::classify {

struct Category {
  std::string_view key;
  std::string_view label;
  int rank = 0;
};

// Every category an item can get, in rank order. The state snapshot sends it as {id, name, order}.
extern const std::span<const Category> CategoryTable;

// Label of the category, or the label of "other" for a key outside the table (such as "inbox").
std::string_view category_label(std::string_view key);

// Rank of the category; a key outside the table (such as "inbox") sorts after every category.
int category_rank(std::string_view key);

// Sort rank of a fence: its category's rank, or the middle of the table for a fence no category feeds,
// so user-made fences sit between the program's own categories and "inbox".
int fence_rank(const std::optional<std::string>& category);

}  // namespace orivane::classify
