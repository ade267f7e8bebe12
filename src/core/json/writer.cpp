#include "core/json/writer.hpp"

#include <charconv>
#include <cmath>

#include "core/json/number_text.hpp"
#include "core/text.hpp"

namespace orivane::core::json {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

void append_escaped(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run_start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run_start, i - run_start);
    run_start = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += "\\u00";
        out += hex_digits[c >> 4];
        out += hex_digits[c & 0xf];
    }
  }
  out.append(text.data() + run_start, text.size() - run_start);
  out += '"';
}

bool is_ascii(std::string_view text) {
  unsigned char seen = 0;
  for (const char c : text) seen |= static_cast<unsigned char>(c);
  return seen < 0x80;
}

std::string_view view(boost::json::string_view text) { return {text.data(), text.size()}; }

}  // namespace

void Writer::new_line() {
  m_out += '\n';
  m_out.append(2 * m_open_has_items.size(), ' ');
}

void Writer::before_value() {
  if (m_after_key) {
    m_after_key = false;
    return;
  }
  if (m_open_has_items.empty()) return;
  if (m_open_has_items.back()) {
    m_out += ',';
  } else {
    m_open_has_items.back() = true;
  }
  if (m_layout == Layout::indented) new_line();
}

void Writer::open(char bracket) {
  before_value();
  m_out += bracket;
  m_open_has_items.push_back(false);
}

void Writer::close(char bracket) {
  const bool had_items = m_open_has_items.back();
  m_open_has_items.pop_back();
  if (had_items && m_layout == Layout::indented) new_line();
  m_out += bracket;
}

void Writer::key(std::string_view name) {
  string(name);
  m_out += m_layout == Layout::indented ? ": " : ":";
  m_after_key = true;
}

void Writer::null() {
  before_value();
  m_out += "null";
}

void Writer::boolean(bool value) {
  before_value();
  m_out += value ? "true" : "false";
}

void Writer::integer(std::int64_t value) {
  before_value();
  char text[24];
  m_out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void Writer::integer(std::uint64_t value) {
  before_value();
  char text[24];
  m_out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

void Writer::number(double value) {
  if (!std::isfinite(value)) return null();
  before_value();
  append_number(m_out, value);
}

void Writer::string(std::string_view text) {
  before_value();
  // Text from outside (file names, window titles) may hold invalid UTF-8; it is written with
  // U+FFFD in place of each bad sequence rather than refused.
  if (is_ascii(text) || is_valid_utf8(text)) {
    append_escaped(m_out, text);
  } else {
    append_escaped(m_out, sanitize_utf8(text));
  }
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
      return string(view(value.get_string()));
    case boost::json::kind::array:
      begin_array();
      for (const auto& element : value.get_array()) this->value(element);
      return end_array();
    case boost::json::kind::object:
      begin_object();
      for (const auto& member : value.get_object()) {
        key(view(member.key()));
        this->value(member.value());
      }
      return end_object();
  }
}

std::string Writer::take() {
  m_open_has_items.clear();
  m_after_key = false;
  std::string out = std::move(m_out);
  m_out.clear();
  return out;
}

}  // namespace orivane::core::json
