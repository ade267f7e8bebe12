#pragma once
// One command call from a page: its name, its argument object, the calling window's label and the
// resolver that answers it. The resolver answers exactly once: the first answer wins, later ones are
// dropped, and a resolver dropped without answering rejects the call so that no page waits forever.

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <string>

namespace orivane::webshell {

// The answer a page receives: a JSON value, or a rejection carrying the text to show.
struct Reply {
  enum class Kind { resolved, rejected };
  Kind kind = Kind::resolved;
  boost::json::value value;  // the result, or the rejection text as a JSON string
};

class Resolver {
 public:
  using Sink = std::function<void(Reply)>;

  Resolver() = default;
  Resolver(std::string command, Sink sink);
  Resolver(Resolver&& other) noexcept;
  Resolver& operator=(Resolver&&) noexcept;
  Resolver(const Resolver&) = delete;
  Resolver& operator=(const Resolver&) = delete;
  ~Resolver();

  void resolve(boost::json::value value);
  void reject(std::string text);

 private:
  void answer(Reply reply);

  std::string m_command;
  Sink m_sink;
};

struct Invocation {
  std::string command;
  boost::json::object args;
  std::string window_label;
  Resolver resolver;
};

}  // namespace orivane::webshell
