#include "platform/sim/entries/attribute_entry.hpp"

#include <array>
#include <utility>

#include "core/winpath.hpp"
#include "platform/files.hpp"

namespace orivane::platform::sim {
namespace {

struct WordForm {
  AttributeWord word;
  std::string_view text;
  std::uint32_t bit;
};

constexpr std::array<WordForm, 3> word_forms{{{AttributeWord::hidden, "hidden", file_attribute::hidden},
                                              {AttributeWord::system, "system", file_attribute::system},
                                              {AttributeWord::readonly, "readonly", file_attribute::read_only}}};

const WordForm& form_of(AttributeWord word) { return word_forms[static_cast<std::size_t>(word)]; }

}  // namespace

std::uint32_t attribute_bits(const AttributeWords& words) {
  std::uint32_t bits = 0;
  for (const AttributeWord word : words) bits |= form_of(word).bit;
  return bits;
}

AttributeWords attribute_words(std::uint32_t bits) {
  AttributeWords out;
  for (const WordForm& form : word_forms) {
    if ((bits & form.bit) != 0) out.push_back(form.word);
  }
  return out;
}

AttributeIndex::AttributeIndex(const AttributesEntry& attributes) {
  for (const auto& [path, words] : attributes) {
    const std::uint32_t bits = attribute_bits(words);
    m_paths[path] = bits;
    m_folders[core::winpath::parent(path)][std::string(core::winpath::file_name(path))] = bits;
  }
}

std::uint32_t AttributeIndex::of(std::string_view path_id) const {
  const auto found = m_paths.find(std::string(path_id));
  return found != m_paths.end() ? found->second : 0;
}

const AttributeIndex::Names* AttributeIndex::in_folder(std::string_view folder_id) const {
  const auto found = m_folders.find(std::string(folder_id));
  return found != m_folders.end() ? &found->second : nullptr;
}

}  // namespace orivane::platform::sim

namespace orivane::core::json {

bool Rule<platform::sim::AttributeWord>::read(EventReader& in, Word& out) {
  const Event& event = in.next();
  if (event.kind != EventKind::string) return in.fail_type(event, expected);
  for (const auto& form : platform::sim::word_forms) {
    if (in.text(event) == form.text) {
      out = form.word;
      return true;
    }
  }
  return in.fail_value(event, expected);
}

void Rule<platform::sim::AttributeWord>::write(Writer& out, Word value) {
  out.string(platform::sim::form_of(value).text);
}

}  // namespace orivane::core::json
