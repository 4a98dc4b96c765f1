// The whole-product summary administrators read (`getComprehensiveAnalytics`):
// figures over every user, every idea and the newest usage-event documents.
// Computed here from the documents so the interface receives figures, never
// the records themselves; the ideas table reads its rows in pages
// (analytics_idea_rows.h).
//
// Thread-safety: pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/store/document.h"
#include "platform/store/store.h"

namespace quillmere::admin {

struct SummaryClock {
  std::int64_t now_ms = 0;
  // The viewer's offset from UTC in minutes (east positive): "this month"
  // starts at the viewer's local midnight.
  std::int64_t utc_offset_minutes = 0;
};

// `ideaRows` holds one list per idea, its values in the order `ideaRowColumns`
// names (ideaRow of each idea, in the order given). Users flagged `isAnonymous` count nowhere.
// Event documents are the queue's batches (events inside `events`) or single events (a top-level
// `eventType`).
store::Value summarise(const std::vector<store::Document>& users,
                       const std::vector<store::Document>& ideas,
                       const std::vector<store::Document>& events, const SummaryClock& clock);

// summarise without ideaRows and ideaRowColumns: what getComprehensiveAnalytics
// answers.
store::Value summaryFigures(const std::vector<store::Document>& users,
                            const std::vector<store::Document>& ideas,
                            const std::vector<store::Document>& events, const SummaryClock& clock);

// The fields whose value counts give the ideas' figures (stages, domains,
// teams, collaborations, owners, status, confidentiality, involvement).
const std::vector<store::CountedField>& ideaCountedFields();

// summaryFigures with the ideas' figures from `store`'s counts of
// ideaCountedFields() and a read of each idea's creation time, instead of
// every idea's fields: the same answer.
store::Value summaryFiguresFromStore(store::Store& store, const std::vector<store::Document>& users,
                                     const std::vector<store::Document>& events,
                                     const SummaryClock& clock);

// The fields readAndSummarise reads of users and events, and of ideas besides
// their counts.
struct SummaryFields {
  store::FieldSelection users, ideas, events;
};
const SummaryFields& summaryFields();

// Reads every user, the counts and creation times of the ideas and the newest
// 1,000 event documents of `store` and answers their summaryFigures. Throws OperationError("Failed
// to fetch ideas: ...") when the ideas cannot be read; unreadable users or events count as none.
store::Value readAndSummarise(store::Store& store, const SummaryClock& clock);

// A stored creation time (a timestamp, or an ISO date or date-time text) in
// milliseconds since the epoch; nullopt when there is none.
std::optional<std::int64_t> storedTimeMs(const store::Value* value);

}  // namespace quillmere::admin
