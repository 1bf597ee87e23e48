// Chains of OCLC records (each one's number cancelled by the next: X1(1),
// X2(2 019 1), … Xn(n 019 n-1)) against catalogue records A1..An holding
// 1..n, in every order of the input file, crossed with the other kinds of
// neighbours laid over the chain (a record twice, a number held only as $z,
// two catalogue records holding one number, a record held under a cancelled
// number, a catalogue 019, another OCLC record cancelling a number of the
// chain, a ring, a cancelled number every record shares, a gap), through a
// test run and three production runs on each engine. Whatever the order:
// - the first production run brings the catalogue to where runs 2 and 3
//   replace nothing;
// - no record loses an OCLC number it held in its 035 $a;
// - the test run forecasts the first production run;
// - a record that an input record would give a number an earlier input
//   record holds or cancels keeps its own, and is listed.
// The sample here is every order of chains of 2 and 3 with every variant,
// and some orders of chains of 4 and 5; tools/oclc_number_sweep.py
// (--kinds chains) runs every order of chains of 2 to 5 with every variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "oclc_number_neighbours.h"

namespace tamsel::testing {
namespace {

const char* const kVariants[] = {"plain",          "twice",         "held as $z", "two hold one", "held cancelled",
                                 "catalogue 019",  "shared 019",    "ring",       "common 019",   "gap"};

// One chain of `size` in the file order `order` (0 for X1), with the
// variant laid over it; false when the variant needs a longer chain.
bool Chain(std::size_t size, const std::vector<std::size_t>& order, std::string_view variant, long base, long c,
           NeighbourCase& kase) {
  std::vector<long> n(size + 1);
  for (std::size_t k = 0; k <= size; ++k) n[k] = base + static_cast<long>(k);
  std::vector<CatalogueHolds> catalogue;
  for (std::size_t k = 1; k <= size; ++k) catalogue.push_back({n[k]});
  std::vector<InputHolds> input = {{n[1], {}}};
  for (std::size_t k = 2; k <= size; ++k) input.push_back({n[k], {n[k - 1]}});
  if (variant == "held cancelled") {
    catalogue[0] = {c};
    input[0].cancels = {c};
  } else if (variant == "ring") {
    input[0].cancels = {n[size]};
  } else if (variant == "common 019") {
    for (InputHolds& holds : input) holds.cancels.push_back(99999998);
  } else if (variant == "held as $z") {
    catalogue[0].z = n[0];
  } else if (variant == "two hold one") {
    catalogue.push_back({n[1]});
  } else if (variant == "catalogue 019") {
    catalogue.push_back({base + 11, 0, n[1]});
  } else if (variant == "shared 019") {
    catalogue.push_back({base + 12});
  } else if (variant == "gap") {
    if (size < 3) return false;
    catalogue.erase(catalogue.begin() + 1);
  }
  std::vector<InputHolds> ordered;
  for (const std::size_t k : order) ordered.push_back(input[k]);
  if (variant == "twice") {
    const auto newest = std::find_if(ordered.begin(), ordered.end(),
                                     [&](const InputHolds& holds) { return holds.own == n[size]; });
    ordered.insert(newest + 1, *newest);
  } else if (variant == "held as $z") {
    ordered.push_back({n[0], {}});
  } else if (variant == "shared 019") {
    ordered.insert(ordered.begin(), {base + 12, {n[1]}});
  }
  std::string name = "chain of " + std::to_string(size) + ", order ";
  for (const std::size_t k : order) name += std::to_string(k + 1);
  kase = {name + ", " + std::string(variant), std::move(catalogue), std::move(ordered)};
  return true;
}

// Every order of chains of 2 and 3 with every variant; chains of 4 and 5
// read newest first and in an order that mixes them, some variants each.
std::vector<NeighbourCase> ChainCases() {
  std::vector<NeighbourCase> cases;
  long k = 0;
  const auto add = [&](std::size_t size, const std::vector<std::size_t>& order, std::string_view variant) {
    NeighbourCase kase;
    if (!Chain(size, order, variant, 60000000 + k * 20, 95000000 + k * 10, kase)) return;
    // Real UTF-8 records of the shared file, one for each case.
    kase.real = static_cast<std::size_t>(3 + (k * 7) % 370);
    cases.push_back(std::move(kase));
    ++k;
  };
  for (const std::size_t size : {2u, 3u}) {
    std::vector<std::size_t> order(size);
    std::iota(order.begin(), order.end(), 0u);
    do {
      for (const char* variant : kVariants) add(size, order, variant);
    } while (std::next_permutation(order.begin(), order.end()));
  }
  for (const char* variant : {"plain", "ring", "twice", "shared 019"}) {
    add(4, {3, 2, 1, 0}, variant);
    add(4, {1, 3, 0, 2}, variant);
    add(5, {4, 3, 2, 1, 0}, variant);
    add(5, {2, 4, 0, 3, 1}, variant);
  }
  return cases;
}

class OclcNumberChainsTest : public OclcNumberNeighboursTest {
 protected:
  const Neighbours& MadeNeighbours() const override {
    static const Neighbours made = Built(ChainCases());
    return made;
  }
};

TEST_P(OclcNumberChainsTest, OneRunReachesWhereTheNextChangesNothingWhateverTheOrder) {
  Runs(2);
  // The chain read newest first: Z (3 019 2), Y (2 019 1), X (1). Z takes C
  // and B, giving B its number; Y would give A its number, which Z cancels,
  // so A keeps its own, and X finds A under it.
  const NeighbourCase& newestFirst = Case("chain of 3, order 321, plain");
  const int a = newestFirst.firstRecord;
  const HeldNumbers heldA = NumbersOf(first_[static_cast<std::size_t>(a - 1)]);
  EXPECT_EQ(heldA.a, std::set<long>{newestFirst.catalogue[0].own});
  const HeldNumbers heldB = NumbersOf(first_[static_cast<std::size_t>(a)]);
  EXPECT_EQ(heldB.a, std::set<long>{newestFirst.catalogue[2].own});
  EXPECT_EQ(heldB.z, std::set<long>{newestFirst.catalogue[1].own});
  const long x = newestFirst.catalogue[0].own;
  const long y = newestFirst.catalogue[1].own;
  const long z = newestFirst.catalogue[2].own;
  EXPECT_EQ(LineOf(state_.Counters.Tallies.NumberOfAnEarlierRecord, a),
            "B " + std::to_string(a) + ".  Keeps its own OCLC number (" + std::to_string(x) +
                "); not given the number of input record " + std::to_string(newestFirst.firstInput + 1) +
                " (OCLC number " + OclcNumberText(y) + "), which the earlier input record " +
                std::to_string(newestFirst.firstInput) + " (OCLC number " + std::to_string(z) + ") cancels");
  // Read oldest first, each record keeps its own number and no record is
  // left for another's.
  const NeighbourCase& oldestFirst = Case("chain of 3, order 123, plain");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(LineOf(state_.Counters.Tallies.NumberOfAnEarlierRecord, oldestFirst.firstRecord + k), "(not listed)");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, OclcNumberChainsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         EngineParamName);

// The other cancelled-number options on every order of a chain of 3, plain
// and as a ring.
class ChainCancelledNumberOptionsTest : public OclcNumberNeighboursTest {
 protected:
  const Neighbours& MadeNeighbours() const override {
    static const Neighbours made = [] {
      std::vector<NeighbourCase> cases = ChainCases();
      std::erase_if(cases, [](const NeighbourCase& kase) {
        return kase.kind.rfind("chain of 3", 0) != 0 ||
               (!kase.kind.ends_with(", plain") && !kase.kind.ends_with(", ring"));
      });
      return Built(std::move(cases));
    }();
    return made;
  }
};

TEST_P(ChainCancelledNumberOptionsTest, In019Only) { Runs(0); }
TEST_P(ChainCancelledNumberOptionsTest, As035zOnly) { Runs(1); }
TEST_P(ChainCancelledNumberOptionsTest, NotKept) { Runs(3); }

INSTANTIATE_TEST_SUITE_P(Engines, ChainCancelledNumberOptionsTest, ::testing::Values(Engine::SQLite),
                         EngineParamName);

}  // namespace
}  // namespace tamsel::testing
