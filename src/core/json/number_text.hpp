#pragma once
// The shortest decimal text that reads back as the same double, in the two layouts the program
// shows: the written form of JSON output and the plain form of error texts.

#include <string>

namespace orivane::core::json {

// Finite values only: "1.0", "0.25", "1e-7", "1.5e300", "-0.0".
void append_number(std::string& out, double value);

// Finite values only, never with an exponent and always with a point: "48.0", "0.0000001".
std::string plain_number(double value);

}  // namespace orivane::core::json
