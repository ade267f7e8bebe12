/*
 * Checks the TypeScript declarations that record descriptions yield. Rule<T>::page_type(types)
 * returns the page-side name of T and, as a side effect, enters the records it reaches into the
 * PageTypes object it is given. That object is then asked for text(), the declarations, or
 * conflicts(), the names claimed by differing records, so the page_type calls have to come first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/json.hpp"
#include "core/json_test_records.hpp"

namespace orivane::core::json {
namespace {

struct Tree {
  std::string name;
  std::vector<Tree> children;
};

const Record<Tree>& json_record(std::type_identity<Tree>) {
  static const Record<Tree> record{"Tree", {{"name", &Tree::name}, {"children", &Tree::children}}};
  return record;
}

// Another record that claims the name of test_records::Slot.
struct FalseSlot {
  std::string kind;
};

const Record<FalseSlot>& json_record(std::type_identity<FalseSlot>) {
  static const Record<FalseSlot> record{"Slot", {{"kind", &FalseSlot::kind}}};
  return record;
}

TEST(JsonPageTypes, EveryFieldKindHasItsPageForm) {
  PageTypes types;
  EXPECT_EQ(Rule<test_records::Doc>::page_type(types), "Doc");
  // The interfaces come out as Card, Doc, Look, Slot, although Doc is the one asked for.
  EXPECT_EQ(types.text(), R"(export interface Card {
  id: string;
  title: string;
  category: string | null;
  x: number;
  hidden: boolean;
  look: Look;
  items: string[];
}

export interface Doc {
  version: number;
  interval: number;
  offset: number;
  theme: string;
  cards: Card[];
  learned: Record<string, string>;
  ball: [number, number] | null;
  slots: (Slot | null)[] | null;
  pins: Slot[];
}

export interface Look {
  color: string | null;
  opacity: number | null;
  frost: boolean | null;
  size: number | null;
}

export interface Slot {
  kind: string;
  id: string;
}
)");
  EXPECT_TRUE(types.conflicts().empty());
}

TEST(JsonPageTypes, ARecordHoldingItselfIsDeclaredOnce) {
  PageTypes types;
  // Declaring Tree meets Tree again in children, so the name has to be known before its fields are
  // followed.
  EXPECT_EQ(Rule<std::vector<Tree>>::page_type(types), "Tree[]");
  EXPECT_EQ(types.text(), "export interface Tree {\n  name: string;\n  children: Tree[];\n}\n");
}

TEST(JsonPageTypes, TwoRecordsOfOneNameAreAConflict) {
  PageTypes types;
  Rule<test_records::Slot>::page_type(types);
  // Asking again for the same record is no conflict; FalseSlot, with a kind but no id, claims the
  // same name and is.
  Rule<test_records::Slot>::page_type(types);
  EXPECT_TRUE(types.conflicts().empty());
  Rule<FalseSlot>::page_type(types);
  EXPECT_EQ(types.conflicts(), std::vector<std::string>{"Slot"});
}

}  // namespace
}  // namespace orivane::core::json
