/*
 * Keeps each commit's changes while an open reader's ticket precedes them, so unchangedSince
 * compares a transaction's ReadSet against only the commits after its ticket. enter and leave
 * maintain a multiset of tickets, record and recordUnknown advance last_ and append only while a
 * reader is open, and trim, always under the same mutex, drops entries no open ticket precedes
 * and, past max_kept_, the oldest ones.
 */
#include "recent_commits.h"

#include <algorithm>

namespace quillmere::store::sql {
namespace {

bool touches(const DocumentChange& change, const ReadSet& reads) {
  if (std::find(reads.documents.begin(), reads.documents.end(), change.path) !=
      reads.documents.end()) {
    return true;
  }
  // A query conflicts only through documents directly under its collection; matching the before or
  // after image means the change could have added, removed or altered a result.
  CollectionPath collection = change.path.parent();
  for (const Query& query : reads.queries) {
    if (query.collection != collection) continue;
    if ((change.before && matches(query, *change.before)) ||
        (change.after && matches(query, *change.after))) {
      return true;
    }
  }
  return false;
}

}  // namespace

RecentCommits::Ticket RecentCommits::enter() {
  std::lock_guard lock(mutex_);
  // The ticket is the last recorded sequence, so this reader needs every entry whose sequence is
  // higher.
  readers_.insert(last_);
  return last_;
}

void RecentCommits::leave(Ticket ticket) {
  std::lock_guard lock(mutex_);
  readers_.erase(readers_.find(ticket));
  trim();
}

void RecentCommits::record(const std::vector<DocumentChange>& changes) {
  std::lock_guard lock(mutex_);
  // The sequence advances even with no reader open, so tickets taken later still sit after this
  // commit.
  ++last_;
  if (readers_.empty()) return;  // no open reader can need it
  entries_.push_back(Entry{last_, false, changes});
  trim();
}

void RecentCommits::recordUnknown() {
  std::lock_guard lock(mutex_);
  ++last_;
  if (readers_.empty()) return;
  entries_.push_back(Entry{last_, true, {}});
  trim();
}

bool RecentCommits::unchangedSince(Ticket ticket, const ReadSet& reads) const {
  std::lock_guard lock(mutex_);
  // A needed entry after this ticket was dropped by the cap, so nothing can be proved: with
  // forgotten_up_to_ 5, ticket 4 needed entry 5 and fails, while ticket 5 did not need it and is
  // checked.
  if (ticket < forgotten_up_to_) return false;
  for (const Entry& entry : entries_) {
    if (entry.sequence <= ticket) continue;
    if (entry.unknown) return false;
    for (const DocumentChange& change : entry.changes) {
      if (touches(change, reads)) return false;
    }
  }
  return true;
}

void RecentCommits::trim() {
  // An entry is needed by the readers that entered before it.
  std::uint64_t oldest = readers_.empty() ? last_ : *readers_.begin();
  while (!entries_.empty() && entries_.front().sequence <= oldest) entries_.pop_front();
  while (entries_.size() > max_kept_) {
    forgotten_up_to_ = entries_.front().sequence;
    entries_.pop_front();
  }
}

}  // namespace quillmere::store::sql
