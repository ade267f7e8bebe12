#pragma once
// Reading a command's arguments from the page's argument object, in the contract's order, with the texts
// the pages show: a missing key, or a value of the wrong type or out of range. Reading comes before any
// effect, so a refused call changes nothing. Keys the command does not read are ignored.

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/contract.hpp"
#include "core/result.hpp"

namespace orivane::commands {

// Reads one record's JSON form; on failure the error's message is the reader's own description.
using RecordReader = std::function<core::Result<boost::json::value>(const boost::json::value&)>;
using RecordReaders = std::map<std::string, RecordReader, std::less<>>;

struct Point {
  double x = 0;
  double y = 0;
};

// The arguments of one call, already checked against their types; an absent optional reads as nothing.
class Args {
 public:
  std::string text(std::string_view key) const;
  std::optional<std::string> optional_text(std::string_view key) const;
  bool boolean(std::string_view key) const;
  std::int32_t integer(std::string_view key) const;
  std::uint32_t unsigned_integer(std::string_view key) const;
  double number(std::string_view key) const;
  std::optional<std::uint64_t> optional_index(std::string_view key) const;
  std::optional<Point> optional_point(std::string_view key) const;
  std::vector<std::string> texts(std::string_view key) const;
  // Any JSON, a record as its reader returned it, or a list of records; null when absent.
  const boost::json::value& json(std::string_view key) const;

 private:
  friend core::Result<Args> read_args(const ContractCommand&, const boost::json::object&, const RecordReaders&);
  const boost::json::value* find(std::string_view key) const;

  boost::json::object m_values;
};

// The error message is the text the call is rejected with.
core::Result<Args> read_args(const ContractCommand& command, const boost::json::object& arguments,
                             const RecordReaders& readers);

}  // namespace orivane::commands
