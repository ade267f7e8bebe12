#pragma once
// Random cases, their run through the checks, and the shrinking of a failing case to the shortest and simplest one
// that still breaks the same promise.

#include <cstdint>
#include <optional>

#include "invariants.hpp"
#include "layout_case.hpp"

namespace orivane::layout_test {

// A desktop and a sequence of changes from the seed: everything the test varies is drawn from it.
Case generate(std::uint64_t seed);

struct Failure {
  std::size_t step = 0;  // the change after which the promise broke
  Violation violation;
};

// The first promise the case breaks.
std::optional<Failure> first_failure(const Case& c);

// The case with as few changes and as simple a desktop as still break `invariant`.
Case shrink(Case c, Invariant invariant);

// A failure as the test prints it: the promise, the step, and the case to paste as a fixed one.
std::string account(const Case& c, const Failure& failure);

}  // namespace orivane::layout_test
