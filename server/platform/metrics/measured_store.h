// MeasuredStore: a Store that forwards to another and counts its commits and
// their latency (a transaction's from its first attempt to its commit) in a
// metrics Registry. Reads pass straight through.
//
// Thread-safety: as the wrapped store.
#pragma once

#include "platform/store/store.h"
#include "registry.h"

namespace quillmere::metrics {

class MeasuredStore : public store::Store {
 public:
  // Declares the commit metrics in `registry`; both must outlive this.
  MeasuredStore(store::Store& inner, Registry& registry);

  std::optional<store::Document> get(const store::DocumentPath& path) override {
    return inner_.get(path);
  }
  std::vector<store::Document> query(const store::Query& query) override {
    return inner_.query(query);
  }
  std::vector<store::Document> queryFields(const store::Query& query,
                                           const store::FieldSelection& selection) override {
    return inner_.queryFields(query, selection);
  }
  store::CommitResult commit(const store::WriteBatch& batch) override;
  store::CommitResult runTransaction(const store::TransactionFunction& fn) override;
  store::ChangeSubscription subscribe(store::ChangeSink sink) override {
    return inner_.subscribe(std::move(sink));
  }

 private:
  template <typename Commit>
  store::CommitResult measured(Commit&& commit);

  store::Store& inner_;
  Registry& registry_;
};

}  // namespace quillmere::metrics
