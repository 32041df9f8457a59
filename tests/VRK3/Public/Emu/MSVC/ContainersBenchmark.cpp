// The compatible sort and hash map against the standard library's, on a million elements each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <unordered_map>
#include <vector>

#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "VRK3/Public/Emu/MSVC/VRK.MSVCHashMap2012.h"

namespace {

// Times the compatible sort, hash-map insertion and lookup next to the standard library's. Each
// pair of benchmarks builds its input from the same seed, so both sides work on identical data.
// Sorting copies the input anew for each pass, insertion fills a new map each pass, and lookup
// reads one map filled before the loop.
constexpr int kCount = 1000000;

std::vector<int> RandomInts(uint32_t seed)
{
    // A fixed seed makes runs repeatable. The full 32-bit output is converted to int, so negative
    // values and repeated values can occur.
    std::mt19937 rng(seed);
    std::vector<int> v(kCount);
    for (int& x : v)
        x = static_cast<int>(rng());
    return v;
}

void BM_SortInts_Compatible(benchmark::State& state)
{
    const std::vector<int> input = RandomInts(1);
    for (auto _ : state) {
        // The copy is needed because a second pass over the same vector would sort data already in
        // order. Pausing keeps its cost out of the result.
        state.PauseTiming();
        std::vector<int> v = input;
        state.ResumeTiming();
        VRK::StdLib::Sort::sort(v.begin(), v.end(), std::less<void>());
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_SortInts_Standard(benchmark::State& state)
{
    const std::vector<int> input = RandomInts(1);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> v = input;
        state.ResumeTiming();
        std::sort(v.begin(), v.end(), std::less<void>());
        benchmark::DoNotOptimize(v.data());
    }
}

// One template serves both map types, so they receive the same calls in the same order. Repeated
// keys add nothing.
template<class Map>
void InsertAll(Map& map, const std::vector<int>& keys)
{
    for (int k : keys)
        map.insert(std::pair<int, int>(k, k));
}

void BM_HashMapInsert_Compatible(benchmark::State& state)
{
    const std::vector<int> keys = RandomInts(2);
    for (auto _ : state) {
        // Created inside the loop, so the timing includes growth from an empty table and the
        // destruction of the map.
        stdext::MSVC2012::hash_map<int, int> map;
        InsertAll(map, keys);
        benchmark::DoNotOptimize(map.size());
    }
}

void BM_HashMapInsert_Standard(benchmark::State& state)
{
    const std::vector<int> keys = RandomInts(2);
    for (auto _ : state) {
        std::unordered_map<int, int> map;
        InsertAll(map, keys);
        benchmark::DoNotOptimize(map.size());
    }
}

void BM_HashMapFind_Compatible(benchmark::State& state)
{
    const std::vector<int> keys = RandomInts(3);
    stdext::MSVC2012::hash_map<int, int> map;
    InsertAll(map, keys);
    for (auto _ : state) {
        long sum = 0;
        // Every key looked up was inserted above, so the iterator can be dereferenced without a
        // check against end().
        for (int k : keys)
            sum += map.lower_bound(k)->second;
        // Using the sum keeps the compiler from removing the lookups.
        benchmark::DoNotOptimize(sum);
    }
}

void BM_HashMapFind_Standard(benchmark::State& state)
{
    const std::vector<int> keys = RandomInts(3);
    std::unordered_map<int, int> map;
    InsertAll(map, keys);
    for (auto _ : state) {
        long sum = 0;
        for (int k : keys)
            sum += map.find(k)->second;
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_SortInts_Compatible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortInts_Standard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapInsert_Compatible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapInsert_Standard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapFind_Compatible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HashMapFind_Standard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
