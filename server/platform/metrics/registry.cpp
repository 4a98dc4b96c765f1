/*
 * Keeps counter, histogram and gauge families in a name-ordered map behind one mutex and renders
 * them in the Prometheus text format. add and observe only touch families that were declared
 * beforehand with the matching kind; find rejects anything else and logs it once per name. A
 * series is created on first use of a label set and keyed by the label vector exactly as given, so
 * the same labels in another order make a separate series. render samples the gauges with the lock
 * released, then locks again and writes the families in name order, each headed by HELP and TYPE
 * lines.
 */
#include "registry.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace quillmere::metrics {
namespace {

// Label values escape backslash, double quote and line feed; help text
// escapes backslash and line feed.
std::string escaped(std::string_view text, bool quotes) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '"' && quotes) {
      out += "\\\"";
    } else {
      out += c;
    }
  }
  return out;
}

// Integral values below 1e15 print with no decimal point, for example 3.0 gives "3", and the bound
// keeps the cast inside long long's range; other values use %.9g, so 0.0025 gives "0.0025" and
// 1.0/3 gives "0.333333333".
std::string number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", value);
  return buffer;
}

// Returns an empty string when there is nothing to print, so unlabelled series render as "name
// value"; the extra pair goes last, so {op="get"} plus le 0.5 gives {op="get",le="0.5"}.
std::string labelText(const Labels& labels, std::string_view extra_name = {},
                      std::string_view extra_value = {}) {
  if (labels.empty() && extra_name.empty()) return {};
  std::string out = "{";
  bool first = true;
  auto put = [&](std::string_view name, std::string_view value) {
    if (!first) out += ',';
    first = false;
    out += name;
    out += "=\"";
    out += escaped(value, true);
    out += '"';
  };
  for (const auto& [name, value] : labels) put(name, value);
  if (!extra_name.empty()) put(extra_name, extra_value);
  return out + "}";
}

}  // namespace

const std::vector<double>& Registry::latencyBuckets() {
  static const std::vector<double> buckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                           0.1,    0.25,  0.5,    1,     2.5,  5,     10};
  return buckets;
}

void Registry::declareCounter(std::string name, std::string help) {
  std::lock_guard lock(mutex_);
  // Declaring a name again reuses its family: kind and help are replaced, but series already
  // recorded are kept.
  auto& family = families_[std::move(name)];
  family.kind = Kind::kCounter;
  family.help = std::move(help);
}

void Registry::declareHistogram(std::string name, std::string help, std::vector<double> bounds) {
  // Sorting lets observe binary-search the bounds and makes the rendered buckets ascend.
  std::sort(bounds.begin(), bounds.end());
  std::lock_guard lock(mutex_);
  auto& family = families_[std::move(name)];
  family.kind = Kind::kHistogram;
  family.help = std::move(help);
  family.bounds = std::move(bounds);
}

void Registry::declareGauge(std::string name, std::string help, std::function<double()> sample) {
  std::lock_guard lock(mutex_);
  auto& family = families_[std::move(name)];
  family.kind = Kind::kGauge;
  family.help = std::move(help);
  family.sample = std::move(sample);
}

// Called by add and observe with mutex_ already held. It returns null both for a missing name and
// for a kind mismatch. The reported-name set is static, so it has its own mutex and is shared by
// every Registry in the process.
Registry::Family* Registry::find(std::string_view name, Kind kind) {
  auto found = families_.find(name);
  if (found != families_.end() && found->second.kind == kind) return &found->second;
  static std::mutex reported_mutex;
  static std::set<std::string, std::less<>> reported;
  std::lock_guard lock(reported_mutex);
  if (reported.insert(std::string(name)).second) {
    spdlog::warn("metrics: {} is not declared as used", name);
  }
  return nullptr;
}

void Registry::add(std::string_view name, const Labels& labels, double amount) {
  std::lock_guard lock(mutex_);
  if (auto* family = find(name, Kind::kCounter)) family->series[labels].value += amount;
}

void Registry::observe(std::string_view name, const Labels& labels, double value) {
  std::lock_guard lock(mutex_);
  auto* family = find(name, Kind::kHistogram);
  if (!family) return;
  auto& series = family->series[labels];
  // Counts are sized on first observation: one slot per bound, plus a final slot for values above
  // every bound.
  if (series.counts.empty()) series.counts.assign(family->bounds.size() + 1, 0);
  // lower_bound finds the first bound that is not below the value, so a value equal to a bound
  // counts in that bound's bucket; with bounds {0.1, 0.5}, 0.5 goes to index 1 and 0.7 to index 2,
  // the +Inf slot.
  auto bucket = std::lower_bound(family->bounds.begin(), family->bounds.end(), value) -
                family->bounds.begin();
  ++series.counts[static_cast<std::size_t>(bucket)];
  series.sum += value;
  ++series.count;
}

std::string Registry::render() const {
  // Gauges are sampled outside the lock: a sampler may take other locks.
  std::vector<std::pair<std::string, std::function<double()>>> samplers;
  std::string out;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [name, family] : families_) {
      // The sampler functions are copied out so they can run after the lock is released.
      if (family.kind == Kind::kGauge) samplers.emplace_back(name, family.sample);
    }
  }
  std::map<std::string, double> sampled;
  for (const auto& [name, sample] : samplers) {
    try {
      // A null sampler renders as 0; a sampler that throws is logged and left out of sampled.
      sampled[name] = sample ? sample() : 0;
    } catch (const std::exception& error) {
      spdlog::warn("metrics: sampling {} failed: {}", name, error.what());
    }
  }

  std::lock_guard lock(mutex_);
  for (const auto& entry : families_) {
    // Named references rather than a structured binding, which a lambda may not capture in C++20.
    const auto& name = entry.first;
    const auto& family = entry.second;
    auto head = [&](std::string_view type) {
      out += "# HELP " + name + ' ' + escaped(family.help, false) + '\n';
      out += "# TYPE " + name + ' ' + std::string(type) + '\n';
    };
    switch (family.kind) {
      case Kind::kGauge: {
        auto value = sampled.find(name);
        // A gauge with no sampled value, because its sampler threw or because it was declared
        // after sampling, is left out of this rendering entirely.
        if (value == sampled.end()) break;
        head("gauge");
        out += name + ' ' + number(value->second) + '\n';
        break;
      }
      case Kind::kCounter:
        head("counter");
        for (const auto& [labels, series] : family.series) {
          // A counter with no series yet renders only its HELP and TYPE lines.
          out += name + labelText(labels) + ' ' + number(series.value) + '\n';
        }
        break;
      case Kind::kHistogram:
        head("histogram");
        for (const auto& [labels, series] : family.series) {
          // Counts are stored per bucket but written cumulatively: counts {2, 1, 0} with bounds
          // {0.1, 0.5} give 2, 3 and 3 for le 0.1, 0.5 and +Inf.
          std::uint64_t cumulative = 0;
          for (std::size_t i = 0; i <= family.bounds.size(); ++i) {
            cumulative += series.counts[i];
            auto le = i < family.bounds.size() ? number(family.bounds[i]) : std::string("+Inf");
            out += name + "_bucket" + labelText(labels, "le", le) + ' ' +
                   std::to_string(cumulative) + '\n';
          }
          out += name + "_sum" + labelText(labels) + ' ' + number(series.sum) + '\n';
          out += name + "_count" + labelText(labels) + ' ' + std::to_string(series.count) + '\n';
        }
        break;
    }
  }
  return out;
}

}  // namespace quillmere::metrics
