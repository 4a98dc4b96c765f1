// The whole-product summary administrators read (`getComprehensiveAnalytics`):
// figures over every user, every idea and the newest usage-event documents.
// Computed here from the documents so the interface receives figures, never
// the records themselves; the ideas table reads its rows in pages
// (analytics_idea_rows.h).
//
// Thread-safety: pure functions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/document.h"
#include "platform/store/field_selection.h"
#include "platform/store/kept_counts.h"
#include "platform/store/store.h"
#include "platform/store/value_counts.h"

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
// teams, collaborations, owners, status, confidentiality, involvement, and
// creation times in the ranges of the clock's windows and days).
std::vector<store::CountedField> ideaCountedFields(const SummaryClock& clock);

// The fields whose value counts give the users' figures: creation times in
// the ranges of the clock's windows and days, last activity before or after
// the active window's start.
std::vector<store::CountedField> userCountedFields(const SummaryClock& clock);

// The counts the figures are made of: userCountedFields over every user and
// over the users flagged isAnonymous (who count nowhere), ideaCountedFields
// over every idea.
struct SummaryTallies {
  store::ValueCounts users, anonymous, ideas;
};

// summaryFigures from the counts, reading of the users only the top
// contributors: the same answer.
store::Value summaryFiguresFromStore(store::Store& store, const SummaryTallies& tallies,
                                     const std::vector<store::Document>& events,
                                     const SummaryClock& clock);

// The fields readAndSummarise reads of the event documents.
const store::FieldSelection& summaryEventFields();

// The users' and ideas' counted fields (and the guests' flag) kept in
// memory between summaries (store::KeptCounts): the first summary reads both
// collections, later ones count what is kept, which the store's change feed
// keeps current.
struct KeptSummaryCounts {
  KeptSummaryCounts();
  store::KeptCounts users, ideas;
};

// Counts the users and ideas of `store` (from `kept` when given, else in the
// store) and reads its newest 1,000 event documents, and answers their
// summaryFigures. Throws OperationError("Failed to fetch ideas: ...") when
// the ideas cannot be counted; unreadable users or events count as none.
store::Value readAndSummarise(store::Store& store, const SummaryClock& clock,
                              KeptSummaryCounts* kept = nullptr);

// A stored creation time (a timestamp, or an ISO date or date-time text) in
// milliseconds since the epoch; nullopt when there is none.
std::optional<std::int64_t> storedTimeMs(const store::Value* value);

}  // namespace quillmere::admin
