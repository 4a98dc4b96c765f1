// Small signal pieces for the ambient recordings: a seeded noise source,
// one-pole and biquad filters, and a Schroeder reverb. Everything is mono
// float at one sample rate, deterministic for a given seed.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace quillmere::ambient {

inline constexpr double kRate = 44100.0;
inline constexpr double kTau = 2.0 * std::numbers::pi;

// xorshift64*: fast, seeded, good enough for audio noise.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // Uniform in [0, 1).
  double uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
  }
  // Uniform in [-1, 1).
  double white() { return uniform() * 2.0 - 1.0; }
  // Exponentially distributed waiting time with the given mean.
  double waiting(double mean) { return -mean * std::log(1.0 - uniform()); }

 private:
  std::uint64_t state_;
};

// Pink noise (-3 dB per octave), Paul Kellet's economical filter.
class Pink {
 public:
  double next(double white) {
    b0 = 0.99765 * b0 + white * 0.0990460;
    b1 = 0.96300 * b1 + white * 0.2965164;
    b2 = 0.57000 * b2 + white * 1.0526913;
    return (b0 + b1 + b2 + white * 0.1848) * 0.25;
  }

 private:
  double b0 = 0, b1 = 0, b2 = 0;
};

// Brown noise: leaky integration of white noise.
class Brown {
 public:
  double next(double white) {
    value_ = value_ * 0.998 + white * 0.04;
    return value_;
  }

 private:
  double value_ = 0;
};

class OnePoleLowpass {
 public:
  explicit OnePoleLowpass(double cutoff) { set(cutoff); }
  void set(double cutoff) { a_ = 1.0 - std::exp(-kTau * cutoff / kRate); }
  double next(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_ = 0, y_ = 0;
};

// RBJ cookbook biquads.
class Biquad {
 public:
  static Biquad lowpass(double f, double q) { return make(f, q, Kind::kLow); }
  static Biquad highpass(double f, double q) { return make(f, q, Kind::kHigh); }
  static Biquad bandpass(double f, double q) { return make(f, q, Kind::kBand); }
  double next(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }
  // Moves the centre or cutoff while keeping the filter's state.
  void retune(double f, double q) {
    auto fresh = make(f, q, kind_);
    b0_ = fresh.b0_, b1_ = fresh.b1_, b2_ = fresh.b2_, a1_ = fresh.a1_, a2_ = fresh.a2_;
  }

 private:
  enum class Kind { kLow, kHigh, kBand };
  static Biquad make(double f, double q, Kind kind) {
    Biquad b;
    b.kind_ = kind;
    double w = kTau * f / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    double a0 = 1 + alpha;
    switch (kind) {
      case Kind::kLow:
        b.b0_ = (1 - c) / 2, b.b1_ = 1 - c, b.b2_ = (1 - c) / 2;
        break;
      case Kind::kHigh:
        b.b0_ = (1 + c) / 2, b.b1_ = -(1 + c), b.b2_ = (1 + c) / 2;
        break;
      case Kind::kBand:
        b.b0_ = alpha, b.b1_ = 0, b.b2_ = -alpha;
        break;
    }
    b.a1_ = -2 * c;
    b.a2_ = 1 - alpha;
    b.b0_ /= a0, b.b1_ /= a0, b.b2_ /= a0, b.a1_ /= a0, b.a2_ /= a0;
    return b;
  }
  Kind kind_ = Kind::kLow;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Four damped combs in parallel into two allpasses: a soft cave or hall.
class Reverb {
 public:
  explicit Reverb(double feedback, double damping) {
    const std::array<int, 4> comb_lengths = {1557, 1617, 1491, 1422};
    const std::array<int, 2> allpass_lengths = {225, 556};
    for (std::size_t i = 0; i < combs_.size(); ++i) combs_[i].line.assign(comb_lengths[i] * 2, 0.0);
    for (std::size_t i = 0; i < allpasses_.size(); ++i) allpasses_[i].line.assign(allpass_lengths[i], 0.0);
    feedback_ = feedback;
    damping_ = damping;
  }
  double next(double x) {
    double sum = 0;
    for (auto& comb : combs_) {
      double out = comb.line[comb.at];
      comb.filtered = out * (1 - damping_) + comb.filtered * damping_;
      comb.line[comb.at] = x + comb.filtered * feedback_;
      comb.at = (comb.at + 1) % comb.line.size();
      sum += out;
    }
    for (auto& allpass : allpasses_) {
      double delayed = allpass.line[allpass.at];
      double out = -sum + delayed;
      allpass.line[allpass.at] = sum + delayed * 0.5;
      allpass.at = (allpass.at + 1) % allpass.line.size();
      sum = out;
    }
    return sum * 0.25;
  }

 private:
  struct Line {
    std::vector<double> line;
    std::size_t at = 0;
    double filtered = 0;
  };
  std::array<Line, 4> combs_;
  std::array<Line, 2> allpasses_;
  double feedback_, damping_;
};

}  // namespace quillmere::ambient
