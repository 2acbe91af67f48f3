// Cost of Helper::Shuffle on 10,000 items (the roadside rows shuffle far fewer, so this is an
// upper bound), beside std::shuffle with the same generator as the reference.
#include "core/Helper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Korvane::Helper;

// Serves both as the container size and as the factor in the items-per-second figure, so the two
// stay in step.
constexpr int ITEMS = 10'000;

std::vector<int> Ints() {
    std::vector<int> items(ITEMS);
    std::iota(items.begin(), items.end(), 0);
    return items;
}

std::vector<std::string> Strings() {
    std::vector<std::string> items;
    items.reserve(ITEMS);
    for (int i = 0; i < ITEMS; ++i)
        items.push_back("roadside-item-" + std::to_string(i));  // beyond the small-string buffer
    return items;
}

// The items are made once, outside the timed loop, and an iteration shuffles the order left by the
// previous one. That keeps copying out of the measurement. The generator belongs to Helper rather
// than to this function, so it is reseeded here to start from a known state.
template <typename Make>
void ShuffleWithHelper(benchmark::State& state, Make make) {
    auto items = make();
    Helper::Reseed(1);
    for (auto _ : state) {
        Helper::Shuffle(items);
        // Makes the compiler treat the shuffled storage as used, so the shuffle cannot be
        // optimized away.
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * ITEMS);
}

// Mirrors ShuffleWithHelper step for step, with a local generator seeded once before the loop, so
// the two results differ by the shuffle itself.
template <typename Make>
void ShuffleWithStd(benchmark::State& state, Make make) {
    auto items = make();
    std::mt19937 rng(1);
    for (auto _ : state) {
        std::shuffle(items.begin(), items.end(), rng);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations() * ITEMS);
}

void BM_HelperShuffleInts(benchmark::State& state) {
    ShuffleWithHelper(state, Ints);
}
void BM_StdShuffleInts(benchmark::State& state) {
    ShuffleWithStd(state, Ints);
}
void BM_HelperShuffleStrings(benchmark::State& state) {
    ShuffleWithHelper(state, Strings);
}
void BM_StdShuffleStrings(benchmark::State& state) {
    ShuffleWithStd(state, Strings);
}

BENCHMARK(BM_HelperShuffleInts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdShuffleInts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HelperShuffleStrings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdShuffleStrings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
