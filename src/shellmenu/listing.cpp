/*
 * Walks a menu the shell handlers filled and builds the tree of entries the pages show.
 * `menu_to_items` and `read_entry` call each other, one level per submenu, and pass the same
 * `MenuSource` down, so every level shares one icon folder. Each entry's text is cleaned, its verb
 * asked for and its bitmap stored as a PNG; entries without a usable label or without children are
 * dropped on the way. A submenu must be filled through the shell menu before its entries are
 * counted.
 */
#include "shellmenu/listing.hpp"

#include <algorithm>
#include <cstdio>

#include "core/fnv1a.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "imaging/imaging.hpp"

namespace orivane::shellmenu {
namespace {

constexpr std::uint32_t largest_menu_picture = 64;

void drop_trailing_separators(std::vector<ShellItem>& items) {
  while (!items.empty() && items.back().separator) items.pop_back();
}

void erase_all(std::string& text, std::string_view what) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// Removes "(&X)" groups and access marks; "&&" is a literal ampersand.
std::string without_access_marks(std::string label) {
  // The search starts over after each removal, and each one shortens the label, so the loop ends.
  // An unclosed group stops it: "Open (&O" keeps its bracket and the pass below makes it "Open
  // (O".
  for (auto open = label.find("(&"); open != std::string::npos; open = label.find("(&")) {
    const auto close = label.find(')', open);
    if (close == std::string::npos) break;
    label.erase(open, close - open + 1);
  }
  std::string out;
  // "Save && E&xit" becomes "Save & Exit": the pair gives one ampersand and skips its second half,
  // a single mark is dropped, also at the very end.
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] != '&') {
      out.push_back(label[i]);
    } else if (i + 1 < label.size() && label[i + 1] == '&') {
      out.push_back('&');
      ++i;
    }
  }
  return out;
}

bool strip_suffix(std::string& text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.erase(text.size() - suffix.size());
  return true;
}

// Nothing is returned for an entry to leave out, which the caller skips without ending the menu.
std::optional<ShellItem> read_entry(const MenuSource& source, platform::MenuHandle menu, int position, int depth) {
  auto entry = source.menus.entry(menu, position);
  if (!entry) return std::nullopt;
  if (entry->separator) {
    ShellItem separator;
    separator.separator = true;
    return separator;
  }
  auto [label, hint] = clean_menu_label(entry->text);
  if (label.empty()) return std::nullopt;
  ShellItem item;
  item.label = std::move(label);
  item.hint = std::move(hint);
  item.verb = menu_item_verb(source.shell_menu, entry->id);
  if (entry->bitmap) item.icon = source.icons.path_for(*entry->bitmap);
  // The disabled mask has to match in full, while one set bit is enough for the checked mark.
  item.disabled = (entry->state & platform::menu_state::disabled) == platform::menu_state::disabled;
  item.checked = (entry->state & platform::menu_state::checked) != 0;
  if (!entry->submenu) {
    // Only an entry without a submenu gets its command id; a parent keeps 0, as it is opened and
    // not run.
    item.id = entry->id;
    return item;
  }
  // Deeper submenus are left out: they bound the work one right click can cause in the handlers.
  if (depth >= 2) return std::nullopt;
  // Has to come before the recursion, which counts the entries once at its start. From a root at
  // depth 0, the submenus read are those at depths 1 and 2.
  source.shell_menu.fill_submenu(entry->submenu, position);
  item.children = menu_to_items(source, entry->submenu, depth + 1);
  if (item.children.empty()) return std::nullopt;
  return item;
}

}  // namespace

std::vector<ShellItem> menu_to_items(const MenuSource& source, platform::MenuHandle menu, int depth) {
  std::vector<ShellItem> items;
  const int count = source.menus.count(menu);
  for (int position = 0; position < count; ++position) {
    auto item = read_entry(source, menu, position, depth);
    if (!item) continue;
    // A separator is kept only after a real entry. Two that become neighbours because the entry
    // between them was dropped also shrink to one.
    if (item->separator && (items.empty() || items.back().separator)) continue;
    items.push_back(std::move(*item));
  }
  drop_trailing_separators(items);
  return items;
}

CleanLabel clean_menu_label(std::string_view text) {
  // Split before cleaning, so the hint keeps its own ampersands and dots. Without a tab the whole
  // text is the label.
  const auto tab = text.find('\t');
  std::string label(text.substr(0, tab));
  const std::string hint = tab == std::string_view::npos ? "" : std::string(core::trim(text.substr(tab + 1)));
  label = without_access_marks(std::move(label));
  for (const char* invisible : {"\u200B", "\u200C", "\u200D", "\u200E", "\u200F", "\u2060", "\uFEFF"}) {
    erase_all(label, invisible);
  }
  label = std::string(core::trim(label));
  // Trimmed first, since a space after the dots would hide them from the suffix test. The last
  // trim takes the space that "Open ..." leaves behind.
  while (strip_suffix(label, "...")) {
  }
  while (strip_suffix(label, "\u2026")) {
  }
  return {std::string(core::trim(label)), hint};
}

std::optional<std::string> IconFolder::path_for(const platform::Bitmap& bitmap) {
  // Checked before the conversion, so that a huge bitmap costs no work; 64 by 64 still passes.
  if (bitmap.width < 1 || bitmap.width > largest_menu_picture || bitmap.height < 1 ||
      bitmap.height > largest_menu_picture) {
    return std::nullopt;
  }
  // A bitmap of the wrong size converts to nothing. The name hashes what the file holds, the RGBA bytes, so
  // every host, earlier or later, gives a picture the same file.
  const auto image = imaging::bgra_to_rgba(bitmap.bgra, bitmap.width, bitmap.height);
  if (!image) return std::nullopt;
  char name[24];
  std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(core::fnv1a64(image->pixels)));
  std::string path = core::winpath::join(m_folder, name);
  if (m_present.contains(name)) return path;
  // A failed creation leaves the flag unset, so the next new picture tries again. The outcome is
  // not returned here: a failing write below gives no icon.
  if (!m_created) m_created = m_files.create_folder(m_folder).ok();
  if (m_files.exists(path)) {
    m_present.emplace(name);
    return path;
  }
  const auto png = imaging::encode_png(*image, imaging::PixelLayout::rgba);
  if (!png) return std::nullopt;
  // Through a temporary twin, so that a host killed mid-write never leaves a cut picture under the final
  // name, which every later menu would reuse.
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  if (!m_files.write_file_atomic(path, bytes, std::string(name) + ".tmp")) return std::nullopt;
  m_present.emplace(name);
  return path;
}

std::string menu_item_verb(platform::ShellMenu& shell_menu, std::uint32_t id) {
  // An id outside the shell's command range never reaches the handler.
  if (id < platform::first_shell_command || id > platform::last_shell_command) return {};
  auto verb = shell_menu.verb(id);
  if (!verb) return {};
  // Verbs are ASCII words in practice and lowered cheaply; full lower-casing keeps any other one comparable.
  if (std::all_of(verb->begin(), verb->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::transform(verb->begin(), verb->end(), verb->begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::move(*verb);
  }
  return core::to_lower(*verb);
}

}  // namespace orivane::shellmenu
