#pragma once
// How one index entry matches a query: every term must occur (path-like terms in the path when the entry
// offers one, the others in the name), and the score says how well: 0 the whole name, 1 a prefix of the name,
// 2 the first term at the start of a word, 3 anywhere. Lower is better. All texts are already lower case.

#include <optional>
#include <string_view>
#include <vector>

namespace orivane::search {

// A term that names a place: it holds "\" or ":".
bool is_path_like(std::string_view term);

// `path` empty means the entry offers no path, so every term is looked for in the name.
std::optional<int> match_score(std::string_view name, std::string_view path, std::string_view query,
                               const std::vector<std::string_view>& terms);

}  // namespace orivane::search
