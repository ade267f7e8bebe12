#include "core/json/number_text.hpp"

#include <charconv>

namespace orivane::core::json {
namespace {

// Shortest round-trip digits d1 d2 ... dn with the value 0.d1d2...dn * 10^point.
struct Decimal {
  bool negative = false;
  char digits[20] = {};
  int length = 0;
  int point = 0;
};

Decimal shortest_decimal(double value) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  Decimal decimal;
  const char* p = buffer;
  if (*p == '-') {
    decimal.negative = true;
    ++p;
  }
  for (; *p != 'e'; ++p) {
    if (*p != '.') decimal.digits[decimal.length++] = *p;
  }
  const char* exponent = p + 1;
  if (*exponent == '+') ++exponent;  // from_chars takes a minus sign only
  std::from_chars(exponent, result.ptr, decimal.point);
  ++decimal.point;
  return decimal;
}

void append_zeros(std::string& out, int count) { out.append(static_cast<std::size_t>(count > 0 ? count : 0), '0'); }

}  // namespace

void append_number(std::string& out, double value) {
  const Decimal d = shortest_decimal(value);
  const std::string_view digits(d.digits, static_cast<std::size_t>(d.length));
  const int trailing = d.point - d.length;  // power of ten of the last digit
  if (d.negative) out += '-';
  if (trailing >= 0 && d.point <= 16) {
    out.append(digits);
    append_zeros(out, trailing);
    out.append(".0");
  } else if (d.point > 0 && d.point <= 16) {
    out.append(digits.substr(0, static_cast<std::size_t>(d.point)));
    out += '.';
    out.append(digits.substr(static_cast<std::size_t>(d.point)));
  } else if (d.point > -5 && d.point <= 0) {
    out.append("0.");
    append_zeros(out, -d.point);
    out.append(digits);
  } else {
    out += digits[0];
    if (d.length > 1) {
      out += '.';
      out.append(digits.substr(1));
    }
    out += 'e';
    char exponent[8];
    const auto written = std::to_chars(exponent, exponent + sizeof exponent, d.point - 1);
    out.append(exponent, written.ptr);
  }
}

std::string plain_number(double value) {
  const Decimal d = shortest_decimal(value);
  const std::string_view digits(d.digits, static_cast<std::size_t>(d.length));
  std::string out = d.negative ? "-" : "";
  if (d.point <= 0) {
    out.append("0.");
    append_zeros(out, -d.point);
    out.append(digits);
  } else if (d.point >= d.length) {
    out.append(digits);
    append_zeros(out, d.point - d.length);
    out.append(".0");
  } else {
    out.append(digits.substr(0, static_cast<std::size_t>(d.point)));
    out += '.';
    out.append(digits.substr(static_cast<std::size_t>(d.point)));
  }
  return out;
}

}  // namespace orivane::core::json
