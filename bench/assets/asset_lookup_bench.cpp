// Speed of asset lookups, fallbacks and decompression.
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "asset_table.h"
#include "benchAssets.h"

namespace {

using quillmere::assets::AssetTable;

const AssetTable& table() {
  // The table is built from benchAssets() once, on the first lookup, and shared by every
  // benchmark.
  static const AssetTable instance(benchAssets());
  return instance;
}

// Keys from the generator's size report, in its (sorted) order.
const std::vector<std::string>& keys() {
  // Each line of the size report contributes the text before its first tab; a line without a tab
  // is kept whole. An unreadable report throws on first use.
  static const std::vector<std::string> all = [] {
    std::ifstream in(QUILLMERE_BENCH_SIZES);
    if (!in) throw std::runtime_error("cannot read " QUILLMERE_BENCH_SIZES);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line.substr(0, line.find('\t')));
    return out;
  }();
  return all;
}

void BM_FindExisting(benchmark::State& state) {
  const auto& all = keys();
  // Cycles through every key in order and wraps to the first, so each lookup targets a different
  // existing key.
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table().find(all[i]));
    if (++i == all.size()) i = 0;
  }
}
BENCHMARK(BM_FindExisting);

void BM_FindMissing(benchmark::State& state) {
  std::vector<std::string> missing;
  // Each real key with ".missing" appended gives lookups that share the real keys' prefixes but
  // are meant to fail.
  for (const auto& key : keys()) missing.push_back(key + ".missing");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table().find(missing[i]));
    if (++i == missing.size()) i = 0;
  }
}
BENCHMARK(BM_FindMissing);

// A client-side route: four lookups before the entry document is served.
void BM_ResolveFallback(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(table().resolve("/projects/42/board"));
}
BENCHMARK(BM_ResolveFallback);

void BM_DecompressScript(benchmark::State& state) {
  // The asset is looked up once and copied before timing; throughput is reported against the
  // decompressed size, and the two counters give raw and stored sizes for the ratio.
  const auto asset = *table().find("/assets/app.js");
  for (auto _ : state) benchmark::DoNotOptimize(quillmere::assets::decompress(asset));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * asset.size));
  state.counters["raw_bytes"] = static_cast<double>(asset.size);
  state.counters["stored_bytes"] = static_cast<double>(asset.compressed.size());
}
BENCHMARK(BM_DecompressScript);

}  // namespace
