// A cached answer comes from the account's table without a provider call;
// the offline report is computed in-process for a 2,000-character overview.
#include <benchmark/benchmark.h>

#include "ai/ai_call.h"
#include "ai/offline/offline_analyst.h"
#include "ai/operations/idea_report.h"
#include "ai/operations/planning.h"

namespace quillmere::ai {
namespace {

using store::Value;

Value longIdea() {
  std::string overview;
  while (overview.size() < 2000) {
    overview +=
        "Students share leftover cafeteria food with each other through a campus app, "
        "cutting waste and helping those on tight budgets. ";
  }
  overview.resize(2000);
  return Value::Map{{"title", "Campus food sharing"},
                    {"overview", overview},
                    {"progressStage", "MVP Development"},
                    {"deliverables", "Mobile app, pickup points, volunteer rota"},
                    {"resourcesNeeded", "Two developers, cafeteria partners"},
                    {"skillsRequired", Value::List{Value("Tech"), Value("Food & Beverage")}}};
}

void BM_CachedReport(benchmark::State& state) {
  auto gateway = std::make_shared<Gateway>(std::make_shared<OfflineAnalyst>(), 0);
  AiCall call{gateway, "u1"};
  const auto idea = longIdea();
  generateIdeaReport(call, idea, false);
  for (auto _ : state) benchmark::DoNotOptimize(generateIdeaReport(call, idea, false));
}
BENCHMARK(BM_CachedReport)->Unit(benchmark::kMicrosecond);

void BM_CachedTasks(benchmark::State& state) {
  auto gateway = std::make_shared<Gateway>(std::make_shared<OfflineAnalyst>(), 0);
  AiCall call{gateway, "u1"};
  const Value step = Value::Map{{"action", "Build the app"}, {"deliverable", "First version"}};
  generateTasksFromRoadmapStep(call, step);
  for (auto _ : state) benchmark::DoNotOptimize(generateTasksFromRoadmapStep(call, step));
}
BENCHMARK(BM_CachedTasks)->Unit(benchmark::kMicrosecond);

// A regeneration is never cached: this is the whole offline path, prompt,
// analysis, JSON text and parsing included.
void BM_OfflineReport(benchmark::State& state) {
  auto gateway = std::make_shared<Gateway>(std::make_shared<OfflineAnalyst>(), 0);
  AiCall call{gateway, "u1"};
  const auto idea = longIdea();
  for (auto _ : state) benchmark::DoNotOptimize(generateIdeaReport(call, idea, true));
}
BENCHMARK(BM_OfflineReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere::ai
