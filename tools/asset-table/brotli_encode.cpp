/*
 * Compresses asset bodies with brotli across several threads. `compressOne` sizes an output buffer
 * by the encoder's worst-case bound, compresses in a single call and trims the result to the
 * written length. `compressAll` hands out body indices, largest first, through a shared atomic
 * counter and stores each result at its input position. The first exception from any body is kept
 * and rethrown only after every thread has joined.
 */
#include "brotli_encode.h"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace quillmere::assetgen {
namespace {

std::string compressOne(const BodyToCompress& body) {
  auto capacity = BrotliEncoderMaxCompressedSize(body.bytes.size());
  // The bound is zero when the input is too large for the encoder to size.
  if (capacity == 0) throw std::runtime_error("asset too large to compress");
  std::string out(capacity, '\0');
  const auto mode = body.is_text ? BROTLI_MODE_TEXT : BROTLI_MODE_GENERIC;
  // `capacity` goes in as the buffer size and comes back as the number of bytes written.
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, mode, body.bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(body.bytes.data()), &capacity,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(capacity);
  return out;
}

}  // namespace

std::vector<std::string> compressAll(const std::vector<BodyToCompress>& bodies) {
  std::vector<std::string> out(bodies.size());
  // Largest first, so one big body does not start last and run alone.
  std::vector<std::size_t> order(bodies.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return bodies[a].bytes.size() > bodies[b].bytes.size();
  });
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  const auto work = [&] {
    // The atomic post-increment gives each position in `order` to exactly one worker.
    for (auto n = next++; n < order.size(); n = next++) {
      const auto i = order[n];
      try {
        out[i] = compressOne(bodies[i]);
      } catch (...) {
        const std::lock_guard lock(failure_mutex);
        // Only the first failure is kept. Later failures are dropped, and the remaining bodies
        // still get compressed.
        if (!failure) failure = std::current_exception();
      }
    }
  };
  // `hardware_concurrency` may return 0, and the clamp turns that into a single worker.
  const auto workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16);
  {
    std::vector<std::jthread> threads;
    // The calling thread is itself a worker, so only workers−1 threads are started, and none at
    // all for zero or one body.
    for (std::size_t t = 1; t < std::min(workers, bodies.size()); ++t) threads.emplace_back(work);
    work();
  }
  // The `jthread`s join at the end of the block above, so `failure` and `out` are read only after
  // every write to them.
  if (failure) std::rethrow_exception(failure);
  return out;
}

}  // namespace quillmere::assetgen
