#pragma once
// A record's field table: its name for error texts, how to make its default, and each field's
// key and member, in the declared order. The one table drives reading (object form by key, array
// form by position), writing (every key, in order) and equality (field by field).
//
// A record type R is declared by a function found next to it by argument-dependent lookup:
//
//   const core::json::Record<Fence>& json_record(std::type_identity<Fence>);
//
// whose definition returns a static table, see json.hpp. A table is never destroyed: what it holds is made once
// and never freed, so the table has nothing to run at the process's end, and a thread that still reads or writes
// a record then (one the end has not joined yet) never reads a freed table.

#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/rules.hpp"

namespace orivane::core::json {

// Marks a field whose key must be present in the object form (a missing one fails with "missing field").
struct Required {};
inline constexpr Required required{};

// Marks a field whose key is written only when its value differs from the record's default, for formats where
// an absent key is the usual case.
struct WhenSet {};
inline constexpr WhenSet when_set{};

template <typename R>
class Field {
 public:
  // `key` must outlive the table (a literal).
  template <typename T>
  Field(std::string_view key, T R::*member) : m_key(key), m_access(std::make_shared<MemberAccess<T>>(member)) {}
  template <typename T>
  Field(std::string_view key, T R::*member, Required) : Field(key, member) {
    m_required = true;
  }
  template <typename T>
  Field(std::string_view key, T R::*member, WhenSet) : Field(key, member) {
    m_when_set = true;
  }

  std::string_view key() const { return m_key.name(); }
  const PreparedKey& prepared_key() const { return m_key; }
  bool required() const { return m_required; }
  bool written_when_set() const { return m_when_set; }
  bool read(EventReader& in, R& record) const { return m_access->read(in, record); }
  void write(Writer& out, const R& record) const { m_access->write(out, record); }
  bool equal(const R& a, const R& b) const { return m_access->equal(a, b); }
  std::string page_type(PageTypes& types) const { return m_access->page_type(types); }

 private:
  struct Access {
    virtual ~Access() = default;
    virtual bool read(EventReader& in, R& record) const = 0;
    virtual void write(Writer& out, const R& record) const = 0;
    virtual bool equal(const R& a, const R& b) const = 0;
    virtual std::string page_type(PageTypes& types) const = 0;
  };

  template <typename T>
  struct MemberAccess final : Access {
    explicit MemberAccess(T R::*member_pointer) : member(member_pointer) {}
    bool read(EventReader& in, R& record) const override { return Rule<T>::read(in, record.*member); }
    void write(Writer& out, const R& record) const override { Rule<T>::write(out, record.*member); }
    bool equal(const R& a, const R& b) const override { return Rule<T>::equal(a.*member, b.*member); }
    std::string page_type(PageTypes& types) const override { return Rule<T>::page_type(types); }
    T R::*member;
  };

  PreparedKey m_key;
  std::shared_ptr<const Access> m_access;
  bool m_required = false;
  bool m_when_set = false;
};

template <typename R>
class Record {
 public:
  using MakeDefault = R (*)();

  // `name` as error texts show it after "struct " ("Fence") and as the pages' interface; it must outlive the
  // table (a literal). A missing key keeps the value it has in `make_default()`, or in R{} when no maker is
  // given: the member initialisers of R.
  Record(std::string_view name, std::initializer_list<Field<R>> fields, MakeDefault maker = nullptr)
      : m_name(name), m_table(new Table{"struct " + std::string(name), fields}), m_make_default(maker) {
    for (const Field<R>& field : m_table->fields) m_any_when_set = m_any_when_set || field.written_when_set();
  }

  R make_default() const { return m_make_default ? m_make_default() : R{}; }
  const std::vector<Field<R>>& fields() const { return m_table->fields; }

  bool read(EventReader& in, R& out) const {
    out = make_default();
    const Event& begin = in.next();
    if (begin.kind == EventKind::array_begin) return read_positions(in, out, begin);
    if (begin.kind != EventKind::object_begin) return in.fail_type(begin, m_table->expected);
    std::vector<bool> seen(m_table->fields.size());
    while (in.peek_kind() == EventKind::key) {
      const std::string_view key = in.text(in.next());
      const std::size_t index = find(key);
      if (index == m_table->fields.size()) {
        if (!in.skip_value()) return false;
        continue;
      }
      if (seen[index]) return in.fail_duplicate(key);
      seen[index] = true;
      if (!m_table->fields[index].read(in, out)) return false;
    }
    if (in.next().kind != EventKind::object_end) return false;
    for (std::size_t index = 0; index < m_table->fields.size(); ++index) {
      if (m_table->fields[index].required() && !seen[index]) return in.fail_missing(m_table->fields[index].key());
    }
    return true;
  }

  void write(Writer& out, const R& record) const {
    const std::optional<R> fallback = m_any_when_set ? std::optional<R>(make_default()) : std::nullopt;
    out.begin_object();
    for (const Field<R>& field : m_table->fields) {
      if (field.written_when_set() && field.equal(record, *fallback)) continue;
      out.key(field.prepared_key());
      field.write(out, record);
    }
    out.end_object();
  }

  bool equal(const R& a, const R& b) const {
    for (const Field<R>& field : m_table->fields) {
      if (!field.equal(a, b)) return false;
    }
    return true;
  }

  // Declares the record's interface (and those of the records it holds) and gives its name.
  std::string page_type(PageTypes& types) const {
    types.declare(m_name, this, [this](PageTypes& nested) {
      std::string lines;
      for (const Field<R>& field : m_table->fields) {
        lines += "  " + std::string(field.key()) + (field.written_when_set() ? "?: " : ": ") + field.page_type(nested) +
                 ";\n";
      }
      return lines;
    });
    return std::string(m_name);
  }

 private:
  // Values in declared key order; fewer than the fields leave the rest as a missing key would.
  bool read_positions(EventReader& in, R& out, const Event& begin) const {
    std::size_t index = 0;
    while (in.peek_kind() != EventKind::array_end) {
      if (index == m_table->fields.size()) return in.fail_too_long(begin);
      if (!m_table->fields[index++].read(in, out)) return false;
    }
    in.next();
    return true;
  }

  std::size_t find(std::string_view key) const {
    std::size_t index = 0;
    while (index < m_table->fields.size() && m_table->fields[index].key() != key) ++index;
    return index;
  }

  // What the table owns, made once and never freed (see the top of this file).
  struct Table {
    std::string expected;
    std::vector<Field<R>> fields;
  };

  std::string_view m_name;
  const Table* m_table;
  MakeDefault m_make_default;
  bool m_any_when_set = false;
};

template <typename R>
concept JsonRecord = requires {
  { json_record(std::type_identity<R>{}) } -> std::same_as<const Record<R>&>;
};

template <JsonRecord R>
struct Rule<R> {
  static_assert(std::is_trivially_destructible_v<Record<R>>, "a record's table is never destroyed");
  static bool read(EventReader& in, R& out) { return json_record(std::type_identity<R>{}).read(in, out); }
  static void write(Writer& out, const R& value) { json_record(std::type_identity<R>{}).write(out, value); }
  static bool equal(const R& a, const R& b) { return json_record(std::type_identity<R>{}).equal(a, b); }
  static std::string page_type(PageTypes& types) { return json_record(std::type_identity<R>{}).page_type(types); }
};

}  // namespace orivane::core::json
