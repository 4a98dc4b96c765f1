/*
 * Fills a store with a synthetic world. Users are written first, then for each idea the idea
 * itself, two tasks, its comments and resources, and one notification. Every write goes through
 * Batcher, which commits full batches as they fill and one final partial batch. Every field is
 * derived from the index n by modular arithmetic, so a given size and street function produce the
 * same ids and data each time. seedWorld returns the number of documents Batcher handed to the
 * store.
 */
#include "bench_world.h"

#include <map>
#include <vector>

namespace quillmere::bench {
namespace {

using store::CollectionPath;
using store::DocumentPath;
using store::Timestamp;
using store::Value;
using M = Value::Map;
using L = Value::List;

// These arrays are indexed by n modulo their length. kRoles lists ic and executor twice each, so
// with n % 5 those roles come up twice as often as guest.
const char* const kStages[] = {"Idea Collection, Analysis & Blueprint", "Initial Team Building",
                               "Execution Prep & Research Phase", "MVP Development",
                               "Launching & Marketing"};
const char* const kCommitments[] = {"Short-term", "Long-term", "Flexible"};
const char* const kJoinability[] = {"open", "knock", "invite-only"};
const char* const kRoles[] = {"ic", "executor", "executor", "ic", "guest"};
// spread adds an offset below kYear to kEpoch for every date it makes.
constexpr std::int64_t kEpoch = 1'700'000'000;
constexpr std::int64_t kYear = 31'536'000;

// Commits the writes handed to it in batches of the largest size.
class Batcher {
 public:
  explicit Batcher(store::Store& store) : store_(store) {}
  ~Batcher() = default;

  // Commits as soon as the batch reaches store::kMaxBatchWrites, so no single commit goes over
  // that limit.
  void set(const DocumentPath& path, M data) {
    batch_.set(path, std::move(data));
    if (batch_.size() == store::kMaxBatchWrites) flush();
  }
  void flush() {
    // An empty batch is not committed, so the final flush after an exact multiple of the limit
    // does nothing.
    if (batch_.empty()) return;
    written_ += batch_.size();
    store_.commit(batch_);
    // A fresh batch replaces the committed one, so the next set starts from empty.
    batch_ = store::WriteBatch{};
  }
  std::size_t written() const { return written_; }

 private:
  store::Store& store_;
  store::WriteBatch batch_;
  std::size_t written_ = 0;
};

// n * prime modulo kYear scatters consecutive n across the year. For example, n = 2 and prime 7919
// give kEpoch + 15838 seconds with a sub-second part of 26.
Timestamp spread(std::int64_t n, std::int64_t prime) {
  return Timestamp{kEpoch + (n * prime) % kYear,
                   static_cast<std::int32_t>((n * 13) % 1'000'000'000)};
}

std::string user(std::int64_t n) { return "user" + std::to_string(n); }

}  // namespace

const std::vector<std::string>& worldDomains() {
  static const std::vector<std::string> domains = {"Tech",
                                                   "Creative & Design",
                                                   "Strategy & Research",
                                                   "Sales & Funding",
                                                   "Marketing & Growth",
                                                   "AI & Prompt Engineering",
                                                   "Automation & Operations",
                                                   "Legal",
                                                   "Biology & Biomedical",
                                                   "Music & Audio",
                                                   "Video & Film",
                                                   "Social Media & Content",
                                                   "Business & Entrepreneurship",
                                                   "Healthcare & Medical",
                                                   "Education & Learning",
                                                   "E-Commerce & Retail",
                                                   "Gaming & Entertainment",
                                                   "Food & Beverage",
                                                   "Fashion & Apparel",
                                                   "Real Estate & Property"};
  return domains;
}

std::size_t seedWorld(store::Store& store, const WorldSize& size, const StreetOf& street_of) {
  const auto& domains = worldDomains();
  // There is at least one user, so the % users below never divide by zero, even when the size asks
  // for no users.
  const int users = std::max(size.users(), 1);
  Batcher out(store);

  for (int n = 0; n < users; ++n) {
    // Each user has two skill domains, the second chosen by 7n + 3; for example, n = 1 gives
    // domains[1] and domains[10].
    L skills{domains[n % domains.size()], domains[(n * 7 + 3) % domains.size()]};
    out.set(DocumentPath::parse("users/" + user(n)),
            M{{"displayName", "Member " + std::to_string(n)},
              {"username", "member" + std::to_string(n)},
              {"role", kRoles[n % 5]},
              {"domains", skills},
              {"commitment", kCommitments[n % 3]},
              {"level", n % 30},
              {"xp", (n * 37) % 5000}});
  }

  // Numbers are counted per street, so each street's addresses run #1, #2 and onward in idea
  // order.
  std::map<std::string, std::int64_t> numbers;  // per street
  for (std::int64_t n = 0; n < size.ideas; ++n) {
    const std::string& domain = domains[(n * 31) % domains.size()];
    const std::string& second = domains[(n * 17 + 5) % domains.size()];
    // Without a street function, the street is the domain followed by " Street".
    std::string street = street_of ? street_of(domain) : domain + " Street";
    std::int64_t number = ++numbers[street];
    std::int64_t owner = n % users;
    // Two ideas in three are public; n % 20 of 7 gives draft and 8 gives archived, and every other
    // idea is active.
    bool is_public = n % 3 != 0;
    std::string status = n % 20 == 7 ? "draft" : (n % 20 == 8 ? "archived" : "active");
    M idea{{"title", "Idea number " + std::to_string(n)},
           {"overview", "What the idea is, who it helps and what the team would build first."},
           {"publicSummary", "A short pitch of a few sentences about idea " + std::to_string(n)},
           {"icUserId", user(owner)},
           {"executorIds", L{user(owner), user((n * 7 + 1) % users)}},
           {"requestedExecutorIds", L{}},
           {"visibility", is_public ? "public" : "private"},
           {"status", status},
           {"progressStage", kStages[(n / 3) % 5]},
           {"commitmentRequired", kCommitments[(n / 7) % 3]},
           {"joinability", kJoinability[(n / 11) % 3]},
           {"skillsRequired", L{domain, second}},
           {"buildingType", "office"},
           {"streetAddress", street + " #" + std::to_string(number)},
           {"buildingNumber", number},
           {"likes", L{user((n + 3) % users)}},
           {"dislikes", L{}},
           {"createdAt", spread(n, 7919)}};
    // Only even ideas get a deadline, spread with a different prime from createdAt.
    if (n % 2 == 0) idea["deadline"] = spread(n, 104'729);
    DocumentPath path = DocumentPath::parse("ideas/idea" + std::to_string(n));
    out.set(path, std::move(idea));

    for (int t = 0; t < 2; ++t) {
      out.set(DocumentPath::parse("tasks/task" + std::to_string(n) + "-" + std::to_string(t)),
              M{{"ideaId", path.id()},
                {"title", "Task " + std::to_string(t) + " of idea " + std::to_string(n)},
                {"status", t ? "todo" : "done"},
                {"assigneeIds", L{user((n * 7 + 1 + t) % users)}},
                {"parentId", Value()},
                {"createdAt", spread(n * 2 + t, 7919)}});
    }
    // Idea 0 gets 30 comments and 30 resources. Every other idea gets one comment, and every tenth
    // idea gets one resource.
    int comments = n == 0 ? 30 : 1;
    for (int c = 0; c < comments; ++c) {
      out.set(path.collection("comments").document("c" + std::to_string(c)),
              M{{"text", "A comment on the idea."},
                {"userId", user((n + c) % users)},
                {"timestamp", spread(n * 31 + c, 7919)}});
    }
    int resources = n == 0 ? 30 : (n % 10 == 0 ? 1 : 0);
    for (int r = 0; r < resources; ++r) {
      out.set(path.collection("resources").document("r" + std::to_string(r)),
              M{{"title", "A link"},
                {"url", "https://example.invalid/" + std::to_string(r)},
                {"createdAt", spread(n * 17 + r, 7919)}});
    }
    out.set(DocumentPath::parse("notifications/note" + std::to_string(n)),
            M{{"userId", user((n * 3) % users)},
              {"type", "task_assigned"},
              {"isRead", n % 4 == 0},
              {"message", "You were given a task."},
              {"createdAt", spread(n, 6007)}});
  }
  // Commits the last partial batch; without it, up to kMaxBatchWrites - 1 writes would be neither
  // stored nor counted.
  out.flush();
  return out.written();
}

}  // namespace quillmere::bench
