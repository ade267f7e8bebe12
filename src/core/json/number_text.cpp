#include "core/json/number_text.hpp"

#include <charconv>
#include <cstring>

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

char* copy(char* out, const char* from, int count) {
  if (count > 0) std::memcpy(out, from, static_cast<std::size_t>(count));
  return out + (count > 0 ? count : 0);
}

char* fill_zeros(char* out, int count) {
  if (count > 0) std::memset(out, '0', static_cast<std::size_t>(count));
  return out + (count > 0 ? count : 0);
}

}  // namespace

// The layout of the shortest round-trip formatting that JSON writers commonly use: plain decimal
// for exponents from -5 to 15, an exponent without "+" or leading zeros otherwise.
char* write_number(char* out, double value) {
  const Decimal d = shortest_decimal(value);
  if (d.negative) *out++ = '-';
  if (d.point >= d.length && d.point <= 16) {
    out = copy(out, d.digits, d.length);
    out = fill_zeros(out, d.point - d.length);
    *out++ = '.';
    *out++ = '0';
  } else if (d.point > 0 && d.point <= 16) {
    out = copy(out, d.digits, d.point);
    *out++ = '.';
    out = copy(out, d.digits + d.point, d.length - d.point);
  } else if (d.point > -5 && d.point <= 0) {
    *out++ = '0';
    *out++ = '.';
    out = fill_zeros(out, -d.point);
    out = copy(out, d.digits, d.length);
  } else {
    *out++ = d.digits[0];
    if (d.length > 1) {
      *out++ = '.';
      out = copy(out, d.digits + 1, d.length - 1);
    }
    *out++ = 'e';
    out = std::to_chars(out, out + 8, d.point - 1).ptr;
  }
  return out;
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
