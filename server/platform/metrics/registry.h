// Registry: the server's metrics (counters, histograms and sampled gauges)
// and their rendering in the Prometheus text exposition format (0.0.4).
// Families are declared once, at start-up, with their help text; series are
// made on first use of a label set. Label values must come from bounded sets
// (operation names, providers, outcomes), never from callers' data.
//
// Thread-safety: every method may be called concurrently.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillmere::metrics {

using Labels = std::vector<std::pair<std::string, std::string>>;

class Registry {
 public:
  // Latency buckets in seconds, from 0.5 ms to 10 s.
  static const std::vector<double>& latencyBuckets();

  // Counter names end in "_total", as the format expects.
  void declareCounter(std::string name, std::string help);
  void declareHistogram(std::string name, std::string help, std::vector<double> bounds);
  // A gauge whose value is read when the metrics are rendered.
  void declareGauge(std::string name, std::string help, std::function<double()> sample);

  // Adds to a declared counter; an undeclared name is a programming error
  // and is ignored (logged once per name).
  void add(std::string_view name, const Labels& labels = {}, double amount = 1);
  void observe(std::string_view name, const Labels& labels, double value);

  std::string render() const;

 private:
  enum class Kind { kCounter, kHistogram, kGauge };
  struct Series {
    double value = 0;                   // counters
    std::vector<std::uint64_t> counts;  // histograms: one per bound, then +Inf
    double sum = 0;
    std::uint64_t count = 0;
  };
  struct Family {
    Kind kind = Kind::kCounter;
    std::string help;
    std::vector<double> bounds;
    std::function<double()> sample;
    std::map<Labels, Series> series;
  };

  Family* find(std::string_view name, Kind kind);

  mutable std::mutex mutex_;
  std::map<std::string, Family, std::less<>> families_;
};

}  // namespace quillmere::metrics
