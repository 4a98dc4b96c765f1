// One argon2id hash and one verification at the server's parameters, and one
// hash at libsodium's INTERACTIVE limits (64 MiB, 2 passes) for comparison.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include "platform/auth/secrets.h"

namespace {

void BM_HashPassword(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(quillmere::auth::hashPassword("correct horse"));
}
// A fixed ten iterations, since each hash at these parameters takes milliseconds.
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_VerifyPassword(benchmark::State& state) {
  // Hashing once before the loop leaves only verification inside the timing.
  auto hash = quillmere::auth::hashPassword("correct horse");
  for (auto _ : state) benchmark::DoNotOptimize(quillmere::auth::verifyPassword("correct horse", hash));
}
BENCHMARK(BM_VerifyPassword)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HashAtSodiumInteractiveLimits(benchmark::State& state) {
  // libsodium is called directly here, so it is initialised first.
  quillmere::auth::initSodium();
  char out[crypto_pwhash_STRBYTES];
  for (auto _ : state) {
    // 13 is the length of "correct horse"; the encoded hash is written into the
    // crypto_pwhash_STRBYTES buffer.
    benchmark::DoNotOptimize(crypto_pwhash_str(out, "correct horse", 13,
                                               crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                               crypto_pwhash_MEMLIMIT_INTERACTIVE));
  }
}
BENCHMARK(BM_HashAtSodiumInteractiveLimits)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
