#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "classify/classify.hpp"
#include "classify/scoring.hpp"
#include "core/spare_pool.hpp"
#include "core/winpath.hpp"

namespace orivane::classify {
namespace {

// Points from install paths of games, given before any keyword is counted.
constexpr int kGamePathMarkerPoints = 8;

bool is_launcher_link(const ItemFacts& facts) {
  return std::ranges::any_of(GameLauncherSchemes, [&facts](std::string_view scheme) {
    return facts.url.starts_with(scheme) || facts.arguments.find(scheme) != std::string::npos;
  });
}

// A shortcut to a document, picture, recording or archive, or to a folder, is what it points to.
// Shortcuts to programs and scripts fall through to the keyword score.
std::optional<std::string> classify_by_target(std::string_view target, const FolderProbe& probe) {
  const auto target_ext = core::winpath::extension(target);
  if (target_ext == "exe" || target.ends_with(".bat")) return std::nullopt;
  if (probe.is_directory(target)) return "folder";
  const auto key = extension_category(target_ext, ExtensionRows::content_only);
  if (key.empty()) return std::nullopt;
  return std::string(key);
}

// Whether the target and arguments name a game's install path. They are searched as one text, joined by a
// space, since a marker such as "riot games" may begin in one and end in the other.
bool is_game_install_path(const ItemFacts& facts) {
  std::string install_path = core::spares<std::string>().take();  // a kept buffer: no allocation per item
  install_path.assign(facts.target).append(1, ' ').append(facts.arguments);
  const bool found = contains_any(install_path, GamePathMarkers);
  core::spares<std::string>().give_back(std::move(install_path));
  return found;
}

// The score of every row: per keyword, 6 for the product or description (once for both), 4 for the company, a
// length-dependent amount for the name, 2 for the target, 3 for the URL; then the game path markers.
void score_keywords(const ItemFacts& facts, KeywordRowScores& scores) {
  scores.clear();
  scores.add_found({facts.product, facts.description}, 6);
  scores.add_found({facts.company}, 4);
  scores.add_found_in_name(facts.name);
  scores.add_found({facts.target}, 2);
  if (!facts.url.empty()) scores.add_found({facts.url}, 3);
  if (is_game_install_path(facts)) scores.add_to_row("game", kGamePathMarkerPoints);
}

std::string classify_by_keywords(const ItemFacts& facts) {
  KeywordRowScores scores = core::spares<KeywordRowScores>().take();  // kept buffers: none allocated per item
  score_keywords(facts, scores);
  const RowScore best = best_row(scores.rows());  // its key is the table's, not the kept buffers'
  core::spares<KeywordRowScores>().give_back(std::move(scores));
  if (best.score > 0) return std::string(best.key);

  // Nothing known about it, but it starts something: a program, a link or a web page.
  const bool launches =
      !facts.url.empty() || facts.ext == "exe" || facts.is_shortcut() || facts.target.ends_with(".exe");
  return launches ? "tools" : "other";
}

}  // namespace

std::string classify_item(const ItemFacts& facts, const FolderProbe& probe) {
  if (facts.is_folder) return "folder";
  if (!facts.is_shortcut() && facts.ext != "exe" && facts.ext != "url") {
    const auto key = extension_category(facts.ext, ExtensionRows::all);
    return std::string(key.empty() ? "other" : key);
  }
  if (is_launcher_link(facts)) return "game";
  if (facts.is_shortcut() && !facts.target.empty()) {
    if (auto key = classify_by_target(facts.target, probe)) return *std::move(key);
  }
  return classify_by_keywords(facts);
}

std::optional<std::string_view> version_resource_path(std::string_view item_path, std::string_view ext,
                                                      std::string_view target) {
  if (target.ends_with(".exe")) return target;
  if (ext == "exe") return item_path;
  return std::nullopt;
}

}  // namespace orivane::classify
