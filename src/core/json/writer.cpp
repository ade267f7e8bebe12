#include "core/json/writer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/byte_words.hpp"
#include "core/json/number_text.hpp"
#include "core/json/value_builder.hpp"
#include "core/text.hpp"

namespace orivane::core::json {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// For each byte, the character after the backslash of its escape, 'u' for \u00XX, or 0 when the
// byte is written as it is.
constexpr std::array<char, 256> escapes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['"'] = '"';
  table['\\'] = '\\';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  return table;
}();

using byte_words::high_bits;
using byte_words::load;
using byte_words::ones;
constexpr std::uint64_t spaces = ones * ' ';

// The next (up to) 8 bytes at `in` as one little-endian word, spaces (written as they are) past the end; a short
// tail is read as two overlapping halves rather than past its end.
std::uint64_t word_at(const char* in, std::size_t left) {
  if (left >= 8) return load<std::uint64_t>(in);
  std::uint64_t word = 0;
  if (left >= 4) {
    word = load<std::uint32_t>(in) | load<std::uint32_t>(in + left - 4) << 8 * (left - 4);
  } else if (left >= 2) {
    word = load<std::uint16_t>(in) | load<std::uint16_t>(in + left - 2) << 8 * (left - 2);
  } else {
    word = static_cast<unsigned char>(*in);
  }
  return word | spaces << 8 * left;
}

// The high bit of each byte of `word` that needs an escape (a control character, '"' or '\\'). A byte below
// the limit borrows from the next one up, which may then be marked falsely too, so only the lowest mark is
// exact: it is the first such byte of the text.
std::uint64_t escape_marks(std::uint64_t word) {
  const auto below = [](std::uint64_t bytes, std::uint64_t limit) {
    return (bytes - ones * limit) & ~bytes & high_bits;
  };
  return below(word, 0x20) | below(word ^ (ones * '"'), 1) | below(word ^ (ones * '\\'), 1);
}

char* write_escape(char* out, unsigned char byte) {
  const char escape = escapes[byte];
  if (escape != 'u') {
    *out++ = '\\';
    *out++ = escape;
  } else {
    std::memcpy(out, "\\u00", 4);
    out[4] = hex_digits[byte >> 4];
    out[5] = hex_digits[byte & 0xf];
    out += 6;
  }
  return out;
}

std::string_view std_view(boost::json::string_view text) { return {text.data(), text.size()}; }

}  // namespace

Writer::Writer(Layout layout)
    : m_layout(layout), m_builder(layout == Layout::value ? std::make_unique<ValueBuilder>() : nullptr) {}
Writer::~Writer() = default;
Writer::Writer(Writer&&) noexcept = default;
Writer& Writer::operator=(Writer&&) noexcept = default;

void Writer::grow(std::size_t size) { m_out.resize(std::max({m_out.size() * 2, size, std::size_t{256}})); }

void Writer::append(std::string_view text) { std::memcpy(extend(text.size()), text.data(), text.size()); }

void Writer::append_escaped(std::string_view text) {
  const std::size_t start = m_size;
  // Room for the longest escape, \u00XX, of every byte, the quotes, and a whole word stored at the last byte.
  char* out = extend(text.size() * 6 + 8);
  *out++ = '"';
  std::uint64_t seen = 0;  // every byte read, or-ed together: whether any is 0x80 or above
  const char* in = text.data();
  const char* const end = in + text.size();
  while (in != end) {
    // Eight bytes at a time are stored as they are and kept up to the first that needs an escape.
    const auto left = static_cast<std::size_t>(end - in);
    const std::uint64_t word = word_at(in, left);
    byte_words::store(out, word);
    seen |= word;
    const std::uint64_t marks = escape_marks(word);
    const std::size_t plain = marks == 0 ? std::min<std::size_t>(left, 8) : std::countr_zero(marks) / 8;
    in += plain;
    out += plain;
    if (marks != 0) out = write_escape(out, static_cast<unsigned char>(*in++));
  }
  *out++ = '"';
  m_size = static_cast<std::size_t>(out - m_out.data());
  // Text from outside (file names, window titles) may hold invalid UTF-8; it is written with
  // U+FFFD in place of each bad sequence rather than refused.
  if ((seen & high_bits) != 0 && !is_valid_utf8(text)) {
    m_size = start;
    append_escaped(sanitize_utf8(text));
  }
}

void Writer::new_line() {
  const std::size_t indent = 2 * m_open_has_items.size();
  char* out = extend(indent + 1);
  *out = '\n';
  std::memset(out + 1, ' ', indent);
}

void Writer::begin_item() {
  if (m_open_has_items.empty()) return;
  if (m_open_has_items.back()) {
    *extend(1) = ',';
  } else {
    m_open_has_items.back() = 1;
  }
  if (m_layout == Layout::indented) new_line();
}

void Writer::open(char bracket) {
  if (m_builder) return m_builder->open(bracket == '{');
  before_value();
  *extend(1) = bracket;
  m_open_has_items.push_back(0);
}

void Writer::close(char bracket) {
  if (m_builder) return m_builder->close();
  const bool had_items = m_open_has_items.back();
  m_open_has_items.pop_back();
  if (had_items && m_layout == Layout::indented) new_line();
  *extend(1) = bracket;
}

PreparedKey::PreparedKey(std::string_view name) : m_name(name) {
  Writer out;
  out.string(name);
  m_text = ',' + out.take() + ':';
}

void Writer::key(std::string_view name) {
  if (m_builder) return m_builder->key(name);
  before_value();
  append_escaped(name);
  *extend(1) = ':';
  after_key();
}

void Writer::key(const PreparedKey& key) {
  if (m_builder) return m_builder->key(key.m_name);
  const std::string_view text = key.m_text;
  if (m_layout == Layout::compact) {
    // The comma before a member after the first is part of the same copy.
    const bool first = !std::exchange(m_open_has_items.back(), 1);
    append(text.substr(first ? 1 : 0));
    m_after_key = true;
    return;
  }
  before_value();
  append(text.substr(1));
  after_key();
}

void Writer::after_key() {
  if (m_layout == Layout::indented) *extend(1) = ' ';
  m_after_key = true;
}

void Writer::null() {
  if (m_builder) return m_builder->add(nullptr);
  before_value();
  append("null");
}

void Writer::boolean(bool value) {
  if (m_builder) return m_builder->add(value);
  before_value();
  append(value ? "true" : "false");
}

void Writer::integer(std::int64_t value) {
  if (m_builder) return m_builder->add(value);
  before_value();
  char text[24];
  append({text, std::to_chars(text, text + sizeof text, value).ptr});
}

void Writer::integer(std::uint64_t value) {
  if (m_builder) {
    if (std::in_range<std::int64_t>(value)) return m_builder->add(static_cast<std::int64_t>(value));
    return m_builder->add(value);
  }
  before_value();
  char text[24];
  append({text, std::to_chars(text, text + sizeof text, value).ptr});
}

void Writer::number(double value) {
  if (!std::isfinite(value)) return null();
  if (m_builder) return m_builder->add(value);
  before_value();
  char text[32];
  append({text, write_number(text, value)});
}

void Writer::string(std::string_view text) {
  if (m_builder) return m_builder->add_text(text);
  before_value();
  append_escaped(text);
}

void Writer::value(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::null:
      return null();
    case boost::json::kind::bool_:
      return boolean(value.get_bool());
    case boost::json::kind::int64:
      return integer(value.get_int64());
    case boost::json::kind::uint64:
      return integer(value.get_uint64());
    case boost::json::kind::double_:
      return number(value.get_double());
    case boost::json::kind::string:
      return string(std_view(value.get_string()));
    case boost::json::kind::array:
      begin_array();
      for (const auto& element : value.get_array()) this->value(element);
      return end_array();
    case boost::json::kind::object:
      begin_object();
      for (const auto& member : value.get_object()) {
        key(std_view(member.key()));
        this->value(member.value());
      }
      return end_object();
  }
}

std::string Writer::take() {
  m_out.resize(m_size);
  std::string out = std::move(m_out);
  m_out.clear();
  clear();
  return out;
}

boost::json::value Writer::take_value() { return m_builder ? m_builder->take() : boost::json::value(); }

void Writer::clear() {
  if (m_builder) m_builder->take();
  m_size = 0;
  m_open_has_items.clear();
  m_after_key = false;
}

}  // namespace orivane::core::json
