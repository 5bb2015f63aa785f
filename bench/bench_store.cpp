// The cost of one durable set and one get of the key-value store, on a real file in the temp folder (or in
// $GRUMBO_BENCH_DIR). Both durabilities are measured: the game uses Process.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

using Durability = engine::KeyValueStore::Durability;

// A fresh store in a folder of its own, removed afterwards.
class TempStore {
  public:
    explicit TempStore(Durability durability) {
        const char* base = std::getenv("GRUMBO_BENCH_DIR");
        std::string pattern = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                              "grumbo-bench-XXXXXX";
        dir_ = mkdtemp(pattern.data());
        store = engine::KeyValueStore::Open(dir_ / "prefs.sqlite", durability);
        for (int i = 0; i < 40; ++i) store->SetInt("Key" + std::to_string(i), i);  // a profile-sized table
    }
    ~TempStore() {
        store.reset();
        std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<engine::KeyValueStore> store;

  private:
    std::filesystem::path dir_;
};

void BM_SetInt(benchmark::State& state) {
    TempStore temp(static_cast<Durability>(state.range(0)));
    const std::string key = "TotalCollection";
    int value = 0;
    for (auto _ : state) temp.store->SetInt(key, ++value);
    state.SetLabel(state.range(0) == 0 ? "Process" : "PowerLoss");
}
BENCHMARK(BM_SetInt)
    ->Arg(static_cast<int>(Durability::Process))
    ->Arg(static_cast<int>(Durability::PowerLoss))
    ->Unit(benchmark::kMicrosecond);

// The slowest single set of a long run: the automatic WAL checkpoint lands on one of them.
void BM_SetIntSlowest(benchmark::State& state) {
    TempStore temp(Durability::Process);
    double slowest = 0.0;
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        temp.store->SetInt("TotalCollection", ++value);
        slowest = std::max(
            slowest,
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_SetIntSlowest)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
    TempStore temp(Durability::Process);
    const std::string key = "PlayerLeagueData";
    std::string value(400, 'x');  // a JSON record of a few hundred bytes
    size_t changed = 0;
    for (auto _ : state) {
        ++value[changed++ % value.size()];  // a different record every time, as the game writes
        temp.store->SetString(key, value);
    }
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    TempStore temp(Durability::Process);
    temp.store->SetInt("MatchCount", 12);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetInt("MatchCount"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
    TempStore temp(Durability::Process);
    temp.store->SetString("Formation", "1,2,3,0,0,0,4,5,6,0,0,0");
    for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetString("Formation"));
}
BENCHMARK(BM_GetString)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
