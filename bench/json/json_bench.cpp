// Writing a 2,000-record document through the record writer, against Boost's serializer writing
// the same document from its DOM (the floor). The counter `ratio` is writer time / floor time;
// the goal is at most 1.5 for the compact form.

#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <chrono>
#include <string>

#include "core/json/json.hpp"
#include "core/json_test_records.hpp"

namespace {

using orivane::core::json::Layout;
using orivane::core::json::write_text;
using orivane::core::json::test_records::Card;
using orivane::core::json::test_records::Doc;

constexpr int record_count = 2000;

Doc make_document() {
  Doc doc = orivane::core::json::test_records::make_doc();
  for (int i = 0; i < record_count; ++i) {
    Card card;
    card.id = "fence-1717171717171-" + std::to_string(i);
    card.title = "Box " + std::to_string(i) + " Übersicht";
    if (i % 2 == 0) card.category = "documents";
    card.x = 80.5 + i * 1.25;
    card.hidden = i % 3 == 0;
    card.look.opacity = 0.6;
    card.look.size = 48;
    for (int item = 0; item < 4; ++item) {
      card.items.push_back("c:\\users\\me\\desktop\\file " + std::to_string(item) + ".txt");
    }
    doc.cards.push_back(std::move(card));
  }
  return doc;
}

const Doc& document() {
  static const Doc doc = make_document();
  return doc;
}

const boost::json::value& document_dom() {
  static const boost::json::value dom = boost::json::parse(write_text(document(), Layout::compact));
  return dom;
}

// Both in one run, alternating, so that the ratio does not depend on the state of the heap, which
// dominates either one timed alone. Argument 0 writes compact, 1 indented (the floor is compact).
void BM_WriterOverFloor(benchmark::State& state) {
  const Layout layout = state.range(0) == 0 ? Layout::compact : Layout::indented;
  using Clock = std::chrono::steady_clock;
  Clock::duration writer{};
  Clock::duration floor{};
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(write_text(document(), layout));
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(boost::json::serialize(document_dom()));
    writer += middle - start;
    floor += Clock::now() - middle;
  }
  state.counters["ratio"] = std::chrono::duration<double>(writer) / std::chrono::duration<double>(floor);
}
BENCHMARK(BM_WriterOverFloor)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
