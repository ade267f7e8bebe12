#pragma once
// Failures are values: a fallible call returns Result<T>, holding either the value or an Error with the
// operating system's code (0 when there is none) and a few words of context, ready to show or log.

#include <string>
#include <utility>
#include <variant>

namespace orivane::core {

struct Error {
  int code = 0;
  std::string message;
};

// A failure with no system code, only the text to show: what a command tells the user, or why input was refused.
inline Error user_error(std::string message) { return Error{0, std::move(message)}; }

// A system error's number as messages and log lines carry it, after the system's text: " (os error 5)". A message
// that ends with it already comes back as it is, so a layer that adds it again repeats nothing.
inline std::string with_os_error_number(std::string message, int code) {
  const std::string number = " (os error " + std::to_string(code) + ")";
  if (!message.ends_with(number)) message += number;
  return message;
}

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_state(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Result(Error error) : m_state(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(m_state); }
  const T& value() const& { return std::get<0>(m_state); }
  T&& value() && { return std::get<0>(std::move(m_state)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(m_state); }

 private:
  std::variant<T, Error> m_state;
};

// The result of a call that gives nothing back when it succeeds.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : m_error(std::move(error)), m_failed(true) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return !m_failed; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return m_error; }

 private:
  Error m_error;
  bool m_failed = false;
};

inline Result<void> ok() { return {}; }

}  // namespace orivane::core
