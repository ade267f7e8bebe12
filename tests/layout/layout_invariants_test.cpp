// The layout's promises over random desktops and sequences of changes. ORIVANE_LAYOUT_SEED (default 1) and
// ORIVANE_LAYOUT_SEQUENCES (default below) choose which sequences run: sequence i is generated from seed + i, so a
// long run splits into runs of consecutive seeds. A failure prints its seed and the shortest case that still fails,
// as an initializer for the fixed cases below.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "sequences.hpp"

namespace orivane::layout_test {
namespace {

// Promises the layout does not keep yet; their failures are counted and shown, not failed.
const std::set<Invariant> known_open = {
    Invariant::stays_in_work_area, Invariant::covers_nothing, Invariant::full_desktop, Invariant::shows_a_row,
    Invariant::uses_room,          Invariant::gives_up_least, Invariant::nearest_spot, Invariant::person_kept};

constexpr std::uint64_t default_sequences = 2000;

std::uint64_t from_environment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

struct FixedCase {
  const char* name;
  Case c;
};

// Cases the random sequences found, each shrunk to its shortest form.
const FixedCase fixed_cases[] = {
    {"a first organise on an empty desktop", {{}, {{.change = Change::organise_new}}}},
};

TEST(LayoutInvariants, FixedCases) {
  for (const auto& [name, c] : fixed_cases) {
    if (const auto failure = first_failure(c, known_open)) ADD_FAILURE() << name << ": " << account(c, *failure);
  }
}

TEST(LayoutInvariants, RandomSequences) {
  const std::uint64_t seed = from_environment("ORIVANE_LAYOUT_SEED", 1);
  const std::uint64_t sequences = from_environment("ORIVANE_LAYOUT_SEQUENCES", default_sequences);
  std::map<Invariant, std::pair<std::uint64_t, std::uint64_t>> open_failures;  // count, first seed
  for (std::uint64_t i = 0; i < sequences; ++i) {
    const Case c = generate(seed + i);
    if (const auto failure = first_failure(c, known_open)) {
      const Case shortest = shrink(c, failure->violation.invariant, known_open);
      FAIL() << "seed " << seed + i << " (ORIVANE_LAYOUT_SEED=" << seed + i
             << " ORIVANE_LAYOUT_SEQUENCES=1 scripts/test --native LayoutInvariants.RandomSequences):\n"
             << account(shortest, *first_failure(shortest, known_open));
    }
    if (known_open.empty()) continue;
    if (const auto open = first_failure(c)) {
      auto& [count, first] = open_failures[open->violation.invariant];
      if (count++ == 0) first = seed + i;
    }
  }
  for (const auto& [invariant, found] : open_failures) {
    const Case shortest = shrink(generate(found.second), invariant);
    std::cout << "known open: " << name_of(invariant) << " broken in " << found.first << " of " << sequences
              << " sequences, first with seed " << found.second << ":\n"
              << account(shortest, *first_failure(shortest)) << "\n";
  }
}

}  // namespace
}  // namespace orivane::layout_test
