/*
 * Wraps a store so its commits and transactions are counted and timed in a metrics registry. The
 * constructor declares the metrics, and both write paths run through measured(), which times the
 * inner call, records success only when a sequence was assigned, and counts selected store error
 * codes as failures before rethrowing.
 */
#include "measured_store.h"

#include <chrono>

#include "platform/store/store_error.h"

namespace quillmere::metrics {

MeasuredStore::MeasuredStore(store::Store& inner, Registry& registry)
    : inner_(inner), registry_(registry) {
  registry_.declareCounter("quillmere_store_commits_total", "Commits that wrote documents.");
  registry_.declareCounter("quillmere_store_commit_failures_total",
                           "Commits and transactions the store could not complete, by error code.");
  registry_.declareHistogram("quillmere_store_commit_seconds",
                             "Time from the start of a commit or transaction to its commit.",
                             Registry::latencyBuckets());
}

template <typename Commit>
store::CommitResult MeasuredStore::measured(Commit&& commit) {
  auto start = std::chrono::steady_clock::now();
  try {
    auto result = commit();
    // A zero sequence is taken as a commit that wrote nothing, so it is neither counted nor timed.
    if (result.sequence != 0) {
      std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      registry_.add("quillmere_store_commits_total");
      registry_.observe("quillmere_store_commit_seconds", {}, took.count());
    }
    return result;
  } catch (const store::StoreError& error) {
    // Refusals raised by a transaction's own checks are the caller's answer,
    // not a failing store.
    using store::ErrorCode;
    // Only these four codes count as failures, labelled by code name; other codes pass without a
    // count.
    switch (error.code()) {
      case ErrorCode::kAborted:
      case ErrorCode::kResourceExhausted:
      case ErrorCode::kUnavailable:
      case ErrorCode::kInternal:
        registry_.add("quillmere_store_commit_failures_total",
                      {{"code", std::string(error.codeName())}});
        break;
      default:
        break;
    }
    // Rethrown unchanged, so callers see the same error as from the inner store.
    throw;
  }
}

store::CommitResult MeasuredStore::commit(const store::WriteBatch& batch) {
  return measured([&] { return inner_.commit(batch); });
}

store::CommitResult MeasuredStore::runTransaction(const store::TransactionFunction& fn) {
  return measured([&] { return inner_.runTransaction(fn); });
}

}  // namespace quillmere::metrics
