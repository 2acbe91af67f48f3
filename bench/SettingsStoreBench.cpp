// Cost of one settings get and one set: the SQLite store (each set its own committed
// transaction in write-ahead-log mode, surviving a killed process; and the variant that also
// waits for the disk) beside the in-memory store, in a temporary data folder holding the ~50
// keys the game keeps. Each operation is timed on its own: the reported time is the mean, the
// p50_us and p99_us counters are the median and the 99th percentile of single operations.
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SettingsStore;

// Both SQLite values open the same store class and differ only in the durability level that Make
// passes to it.
enum class Backend { Memory, Sqlite, SqliteSynced };
enum class Kind { Int, Float, String };

constexpr int KEYS = 50;
/// The percentiles come from the first this many operations (the memory store runs millions).
constexpr size_t MAX_SAMPLES = 1 << 20;
// Set picks an entry with i & 3, so the array has to keep exactly four entries or that mask must
// change with it.
const char* const NAMES[] = {"Asha Rao", "Ravi Kumar", "Meera Iyer", "Kabir Singh"};

// Owns one temporary directory for the length of a benchmark run. Whatever keeps files in it must
// be destroyed first, so callers declare the folder before the store.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp needs the six trailing X characters and overwrites them in place with a unique
        // suffix, hence the mutable string. If it fails, path stays empty.
        std::string pattern = (fs::temp_directory_path() / "kv-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Opens the chosen store and fills it before timing starts, with KEYS filler entries plus the
// three keys that Set and Get use, 53 in all. Returns null if the SQLite store does not open,
// which callers must check.
std::shared_ptr<SettingsStore> Make(Backend backend, const BenchFolder& folder) {
    std::shared_ptr<SettingsStore> store;
    if (backend == Backend::Memory)
        store = std::make_shared<platform::MemorySettingsStore>();
    else
        store = platform::SqliteSettingsStore::Open(
            folder.path, backend == Backend::Sqlite ? platform::Durability::ProcessCrash
                                                    : platform::Durability::PowerLoss);
    if (!store) return nullptr;
    for (int i = 0; i < KEYS; ++i)
        store->SetString("KEY_" + std::to_string(i), "value " + std::to_string(i));
    // With these three present beforehand, a timed set replaces an existing value and a timed get
    // finds one instead of falling back to a default.
    store->SetInt("BETTING_ID", 1);
    store->SetFloat("WALLET_BALANCE", 0);
    store->SetString("USER_FULL_NAME", NAMES[0]);
    return store;
}

void Set(SettingsStore& store, Kind kind, int i) {
    switch (kind) {
        case Kind::Int:
            store.SetInt("BETTING_ID", i);
            break;
        case Kind::Float:
            store.SetFloat("WALLET_BALANCE", static_cast<float>(i) * 0.5f);
            break;
        case Kind::String:
            // The mask cycles through the names: i = 5 gives index 1. Measure counts from 1, so
            // the first write already differs from the seeded NAMES[0].
            store.SetString("USER_FULL_NAME", NAMES[i & 3]);
            break;
    }
}

void Get(const SettingsStore& store, Kind kind) {
    switch (kind) {
        case Kind::Int:
            // DoNotOptimize makes the result count as used, so the compiler cannot discard the
            // read as dead code.
            benchmark::DoNotOptimize(store.GetInt("BETTING_ID", 1));
            break;
        case Kind::Float:
            benchmark::DoNotOptimize(store.GetFloat("WALLET_BALANCE"));
            break;
        case Kind::String:
            benchmark::DoNotOptimize(store.GetString("USER_FULL_NAME"));
            break;
    }
}

// Sorts the caller's samples in place, so their time order is lost. With no samples it adds no
// counters, which also keeps the indexing below within bounds.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    // Multiplying before dividing keeps the integer index exact: 1000 samples give index 990, and
    // a single sample gives index 0.
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

template <typename Operation>
void Measure(benchmark::State& state, Operation operation) {
    std::vector<double> micros;
    // Reserving the full cap up front means the vector never reallocates between timed operations.
    micros.reserve(MAX_SAMPLES);
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        operation(++i);
        // The clock is read before any bookkeeping, so storing the sample is not part of the
        // measured time.
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The library expects seconds here, while the samples are kept in microseconds: 0.00002 s
        // is stored as 20.
        state.SetIterationTime(took.count());
        // Past the cap, operations still count towards the mean but no longer towards the
        // percentiles.
        if (micros.size() < MAX_SAMPLES) micros.push_back(took.count() * 1e6);
    }
    ReportPercentiles(state, micros);
}

void BM_Set(benchmark::State& state, Backend backend, Kind kind) {
    BenchFolder folder;
    // Declared after the folder, so the store is released before the directory is removed.
    const std::shared_ptr<SettingsStore> store = Make(backend, folder);
    if (!store) return state.SkipWithError("cannot open the store");
    Measure(state, [&](int i) { Set(*store, kind, i); });
}

void BM_Get(benchmark::State& state, Backend backend, Kind kind) {
    BenchFolder folder;
    const std::shared_ptr<SettingsStore> store = Make(backend, folder);
    if (!store) return state.SkipWithError("cannot open the store");
    // The operation number is ignored because each get reads the same key.
    Measure(state, [&](int) { Get(*store, kind); });
}

// UseManualTime is what makes the library report the times Measure passes to SetIterationTime; the
// two must stay together.
#define KV_STORE_BENCH(fn, name, backend, kind) \
    BENCHMARK_CAPTURE(fn, name, backend, kind)->UseManualTime()->Unit(benchmark::kMicrosecond)

KV_STORE_BENCH(BM_Set, memory_int, Backend::Memory, Kind::Int);
KV_STORE_BENCH(BM_Set, memory_float, Backend::Memory, Kind::Float);
KV_STORE_BENCH(BM_Set, memory_string, Backend::Memory, Kind::String);
KV_STORE_BENCH(BM_Set, sqlite_int, Backend::Sqlite, Kind::Int);
KV_STORE_BENCH(BM_Set, sqlite_float, Backend::Sqlite, Kind::Float);
KV_STORE_BENCH(BM_Set, sqlite_string, Backend::Sqlite, Kind::String);
KV_STORE_BENCH(BM_Set, sqlite_synced_int, Backend::SqliteSynced, Kind::Int);
KV_STORE_BENCH(BM_Get, memory_int, Backend::Memory, Kind::Int);
KV_STORE_BENCH(BM_Get, memory_float, Backend::Memory, Kind::Float);
KV_STORE_BENCH(BM_Get, memory_string, Backend::Memory, Kind::String);
KV_STORE_BENCH(BM_Get, sqlite_int, Backend::Sqlite, Kind::Int);
KV_STORE_BENCH(BM_Get, sqlite_float, Backend::Sqlite, Kind::Float);
KV_STORE_BENCH(BM_Get, sqlite_string, Backend::Sqlite, Kind::String);

}  // namespace

BENCHMARK_MAIN();
