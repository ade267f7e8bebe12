#pragma once
// Writes JSON text in the program's one output form: compact for payloads, or indented by two
// spaces per level for files; numbers in their shortest exact text ("1.0" for a whole double),
// a non-finite number as null, strings escaped minimally and never failing on invalid UTF-8.
// Or, for a command's answer, the same document built as a parsed value (`Layout::value`), so a record reaches
// the bridge without being written as text and parsed again.

#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orivane::core::json {

enum class Layout { compact, indented, value };

class ValueBuilder;

// A key known before any writing, such as a record's field name: its written text (quoted, escaped, with the
// colon) is made once, so writing it is one copy instead of a scan for characters to escape.
class PreparedKey {
 public:
  // `name` must outlive the key (a literal).
  explicit PreparedKey(std::string_view name);
  std::string_view name() const { return m_name; }

 private:
  friend class Writer;
  std::string_view m_name;
  std::string m_text;  // as the compact layout writes it after another member: ,"name":
};

class Writer {
 public:
  explicit Writer(Layout layout = Layout::compact);
  ~Writer();
  Writer(Writer&&) noexcept;
  Writer& operator=(Writer&&) noexcept;

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  // A member's key; its value is the next thing written.
  void key(std::string_view name);
  // The same for a key made ahead, as a record's fields are.
  void key(const PreparedKey& key);

  void null();
  void boolean(bool value);
  void integer(std::int64_t value);
  void integer(std::uint64_t value);
  void number(double value);
  void string(std::string_view text);
  // Any parsed value, objects in their own member order.
  void value(const boost::json::value& value);

  // The text; no line break after the last token. The writer is empty afterwards.
  std::string take();
  // The value built (Layout::value only); the writer is empty afterwards.
  boost::json::value take_value();
  // The text so far, left in place.
  std::string_view text() const { return {m_out.data(), m_size}; }
  // Starts the next text in the room of the last one: a writer kept between documents of about the same size
  // does not grow its buffer again for each.
  void clear();

 private:
  void open(char bracket);
  void close(char bracket);
  // Inline: every value and key asks, and after a key, the usual case, there is nothing to write.
  void before_value() {
    if (m_after_key) {
      m_after_key = false;
      return;
    }
    begin_item();
  }
  // Starts the next item of the open object or array: a comma after its first, a new line when indented.
  void begin_item();
  void after_key();
  void new_line();
  // Room for `count` more characters at the end of the text; the caller fills all of them. Inline: every token
  // and string asks for room, and the buffer rarely has to grow.
  char* extend(std::size_t count) {
    if (m_size + count > m_out.size()) grow(m_size + count);
    char* tail = m_out.data() + m_size;
    m_size += count;
    return tail;
  }
  void grow(std::size_t size);
  void append(std::string_view text);
  void append_escaped(std::string_view text);

  // Written directly into its spare capacity: a large document is many small appends, and the
  // checks of std::string::append would cost more than the writing.
  std::string m_out;
  std::size_t m_size = 0;
  Layout m_layout;
  std::vector<std::uint8_t> m_open_has_items;  // one entry per open object or array
  bool m_after_key = false;
  std::unique_ptr<ValueBuilder> m_builder;  // Layout::value only
};

}  // namespace orivane::core::json
