/*
 * Synthesizes each scene's audio from one `Noise` stream seeded with the scene's seed.
 * `renderFree` picks a generator by the scene's `Sound`. Each generator mixes filtered pink or
 * brown noise, scaled by slowly varying `Drift` gains, with short events that `scatter` places at
 * random times and that `chirp` or inline loops shape. Every generator, `Drift` and event draws
 * from that same `Noise` in a fixed order, so adding, removing or reordering a draw changes every
 * later sample of the scene. Only the space scene has a periodic part, made of tones rounded to
 * whole cycles per loop.
 */
#include "scenes.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace quillmere::ambient {
namespace {

// A slowly wandering level around 1: white noise lowpassed far below hearing.
class Drift {
 public:
  Drift(Noise& noise, double rate, double depth) : noise_(noise), filter_(rate), depth_(depth) {}
  // The lowpass output of white noise is small, so it is scaled by 40 and then clamped to ±1. The
  // result therefore stays within 1 ± depth: for example, a depth of 0.35 gives gains between 0.65
  // and 1.35.
  double next() { return 1.0 + depth_ * std::clamp(filter_.next(noise_.white()) * 40.0, -1.0, 1.0); }

 private:
  // Borrowed, so a `Drift` must not outlive its `Noise`. Each `next()` takes one white draw from
  // the shared stream.
  Noise& noise_;
  OnePoleLowpass filter_;
  double depth_;
};

// Short events laid onto a buffer: each starts at a random time and adds its own shape.
template <typename Event>
void scatter(std::vector<double>& out, Noise& noise, double mean_gap_seconds, Event event) {
  // Gaps come from `waiting` in seconds and are converted to samples with `kRate`, so even the
  // first event waits one gap. An event gets the floor of its start time, and the event itself
  // must stop writing at the buffer's end.
  double t = noise.waiting(mean_gap_seconds) * kRate;
  while (t < static_cast<double>(out.size())) {
    event(static_cast<std::size_t>(t));
    t += noise.waiting(mean_gap_seconds) * kRate;
  }
}

// A resonant blip: a sine gliding from f0 to f1 under a fast-attack, exponential decay.
void chirp(std::vector<double>& out, std::size_t at, double f0, double f1, double decay_s, double gain) {
  // The event lasts six decay constants, by which point the envelope is exp(-6), or about 0.25% of
  // its start. Events near the buffer's end are cut off by the bound on the loop below.
  const auto length = static_cast<std::size_t>(decay_s * 6 * kRate);
  double phase = 0;
  for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The pitch moves from f0 toward f1 with a time constant of 0.7 × decay_s, so the glide
    // settles sooner than the loudness fades.
    double f = f1 + (f0 - f1) * std::exp(-t / (decay_s * 0.7));
    // Phase is accumulated sample by sample rather than computed as f·t, so the changing frequency
    // never causes a jump in the waveform.
    phase += kTau * f / kRate;
    // A linear 2 ms ramp at the start keeps each blip from beginning with a click.
    double attack = std::min(1.0, t / 0.002);
    out[at + i] += gain * attack * std::exp(-t / decay_s) * std::sin(phase);
  }
}

std::vector<double> river(std::size_t n, Noise& noise) {
  std::vector<double> out(n, 0.0);
  Pink pink;
  Brown brown;
  auto body = Biquad::bandpass(500, 0.5);
  auto rush = Biquad::bandpass(1800, 0.7);
  auto low = Biquad::lowpass(250, 0.7);
  Drift swell(noise, 0.08, 0.35), shimmer(noise, 0.6, 0.5);
  for (std::size_t i = 0; i < n; ++i) {
    // One pink sample feeds both bandpasses, so the body and the rush share a source and move
    // together.
    double p = pink.next(noise.white());
    out[i] = 0.9 * body.next(p) * swell.next() + 0.35 * rush.next(p) * shimmer.next() +
             0.6 * low.next(brown.next(noise.white()));
  }
  // Gurgles: small bubbles and eddies ringing as the water folds over stones.
  scatter(out, noise, 0.05, [&](std::size_t at) {
    // The product of two uniforms favours small values, so gurgles fall between 250 and 1150 and
    // cluster near the low end.
    double f = 250 + 900 * noise.uniform() * noise.uniform();
    // Each gurgle ends 1.3 to 1.9 times higher than it starts, so every gurgle rises in pitch.
    chirp(out, at, f, f * (1.3 + 0.6 * noise.uniform()), 0.006 + 0.014 * noise.uniform(),
          0.05 + 0.12 * noise.uniform());
  });
  return out;
}

std::vector<double> fire(std::size_t n, Noise& noise) {
  std::vector<double> out(n, 0.0);
  Brown brown;
  auto roar = Biquad::lowpass(180, 0.8);
  auto hiss = Biquad::bandpass(3500, 0.6);
  Drift flicker(noise, 1.5, 0.6), breath(noise, 0.15, 0.4);
  for (std::size_t i = 0; i < n; ++i) {
    double b = brown.next(noise.white());
    out[i] = 1.2 * roar.next(b) * breath.next() + 0.05 * hiss.next(noise.white()) * flicker.next();
  }
  // Crackles: sap and wood fibres bursting, most of them tiny, a few loud pops.
  std::vector<double> crackle(n, 0.0);
  scatter(crackle, noise, 0.09, [&](std::size_t at) {
    // Cubing a uniform makes most crackles tiny: half of them have a size below 0.125 (0.5³).
    // Decay then spans 0.8 to 4.8 ms and gain spans 0.15 to 1.0.
    double size = std::pow(noise.uniform(), 3.0);
    double decay = 0.0008 + 0.004 * size;
    double gain = 0.15 + 0.85 * size;
    auto length = static_cast<std::size_t>(decay * 8 * kRate);
    for (std::size_t i = 0; i < length && at + i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      crackle[at + i] += gain * noise.white() * std::exp(-t / decay);
    }
  });
  auto sharpen = Biquad::highpass(900, 0.7);
  auto soften = Biquad::lowpass(7000, 0.7);
  // The highpass comes first and the lowpass second, so crackles keep only the band between the
  // two corner settings.
  for (std::size_t i = 0; i < n; ++i) out[i] += 0.7 * soften.next(sharpen.next(crackle[i]));
  return out;
}

std::vector<double> iceCave(std::size_t n, Noise& noise) {
  std::vector<double> dry(n, 0.0);
  // Drops falling into shallow pools: a ringing bubble whose pitch rises as it closes.
  scatter(dry, noise, 0.55, [&](std::size_t at) {
    // Each drop starts between 700 and 2100 and rises by 1.6 to 2.4 times.
    double f = 700 + 1400 * noise.uniform();
    chirp(dry, at, f, f * (1.6 + 0.8 * noise.uniform()), 0.012 + 0.03 * noise.uniform(),
          0.15 + 0.45 * noise.uniform());
  });
  // A steadier trickle somewhere further away.
  scatter(dry, noise, 2.3, [&](std::size_t at) {
    double f = 1800 + 900 * noise.uniform();
    // The distant trickle uses a fixed glide ratio, decay and gain, so only its start pitch and
    // timing vary.
    chirp(dry, at, f, f * 1.8, 0.01, 0.12);
  });
  Reverb cave(0.86, 0.35);
  Pink pink;
  auto air = Biquad::lowpass(400, 0.6);
  Drift draught(noise, 0.05, 0.5);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Only the events go through the reverb. The pink air bed is added dry afterwards.
    double wet = cave.next(dry[i]);
    out[i] = 0.55 * dry[i] + 0.9 * wet + 0.25 * air.next(pink.next(noise.white())) * draught.next();
  }
  return out;
}

// Raindrops: the impact is a short click of noise; on water most drops also
// trap a bubble that rings and rises in pitch.
void raindrops(std::vector<double>& out, Noise& noise, double per_second, double bubble_share,
               double gain) {
  // The mean gap is 1/per_second seconds; for example, 260 per second gives about 3.8 ms between
  // drops.
  scatter(out, noise, 1.0 / per_second, [&](std::size_t at) {
    double size = noise.uniform();
    double decay = 0.0004 + 0.0015 * size;
    auto length = static_cast<std::size_t>(decay * 8 * kRate);
    for (std::size_t i = 0; i < length && at + i < out.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      out[at + i] += gain * (0.3 + 0.7 * size) * noise.white() * std::exp(-t / decay);
    }
    // `bubble_share` is the chance that a drop also rings. The rainy lake uses 0.35 and plain rain
    // uses 0.05.
    if (noise.uniform() < bubble_share) {
      double f = 1500 + 2500 * noise.uniform();
      // The bubble's gain scales with the same size as the click, so small drops get quiet
      // bubbles.
      chirp(out, at, f, f * 1.5, 0.004 + 0.006 * noise.uniform(), gain * 0.5 * size);
    }
  });
}

std::vector<double> rainyLake(std::size_t n, Noise& noise) {
  std::vector<double> drops(n, 0.0);
  raindrops(drops, noise, 260, 0.35, 0.25);
  Pink pink;
  auto bed = Biquad::bandpass(1200, 0.4);
  auto lap = Biquad::lowpass(200, 0.7);
  Brown brown;
  Drift swell(noise, 0.07, 0.3);
  auto soften = Biquad::lowpass(9000, 0.7);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = soften.next(drops[i]) + 0.5 * bed.next(pink.next(noise.white())) * swell.next() +
             0.5 * lap.next(brown.next(noise.white()));
  }
  return out;
}

std::vector<double> rain(std::size_t n, Noise& noise) {
  std::vector<double> drops(n, 0.0);
  raindrops(drops, noise, 420, 0.05, 0.22);
  Pink pink;
  auto high = Biquad::highpass(450, 0.6);
  auto top = Biquad::lowpass(7500, 0.6);
  Drift gust(noise, 0.05, 0.35);
  auto body = Biquad::lowpass(5000, 0.7);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = body.next(drops[i]) + 0.6 * top.next(high.next(pink.next(noise.white()))) * gust.next();
  }
  return out;
}

std::vector<double> spaceAir(std::size_t n, Noise& noise) {
  // Solar wind: slowly sweeping band of noise in a very long room.
  Pink pink;
  auto band = Biquad::bandpass(300, 2.0);
  Drift sweep(noise, 0.03, 0.8);
  Reverb hall(0.9, 0.6);
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    // The band is retuned, and `sweep` advanced, only once every 64 samples. A sweep value between
    // 0.2 and 1.8 moves the centre between 272 and 688.
    if (i % 64 == 0) band.retune(220 + 260 * sweep.next(), 2.0);
    double air = band.next(pink.next(noise.white()));
    out[i] = 0.25 * air + 0.4 * hall.next(air);
  }
  return out;
}

// Cycles per loop for a wanted frequency, so the tone repeats exactly.
double fitted(double hz, std::size_t period) {
  double seconds = static_cast<double>(period) / kRate;
  // The cycle count per loop is rounded to a whole number, with a minimum of one. In a 10 s loop,
  // 55.2 gives 552 cycles and stays 55.2, while 0.021 gives 0.21 cycles, which becomes 1 cycle, or
  // 0.1.
  return std::max(1.0, std::round(hz * seconds)) / seconds;
}

std::vector<double> spaceDrone(std::size_t period) {
  // A low chord of slightly detuned partials, each breathing at its own slow rate.
  struct Partial {
    double hz, gain, breath_hz;
  };
  const Partial partials[] = {{55.0, 0.5, 0.021},  {55.2, 0.4, 0.017}, {82.4, 0.3, 0.033},
                              {110.1, 0.22, 0.025}, {164.8, 0.12, 0.05}, {220.3, 0.06, 0.041},
                              {329.6, 0.03, 0.062}};
  std::vector<double> out(period, 0.0);
  for (const auto& p : partials) {
    double f = fitted(p.hz, period), b = fitted(p.breath_hz, period);
    for (std::size_t i = 0; i < period; ++i) {
      double t = static_cast<double>(i) / kRate;
      // The breath gain swings between 0.2 and 1.0, so no partial ever falls fully silent.
      double breath = 0.6 + 0.4 * std::sin(kTau * b * t);
      out[i] += p.gain * breath * std::sin(kTau * f * t);
    }
  }
  return out;
}

}  // namespace

const std::vector<Scene>& scenes() {
  // Built once on the first call. Each scene has its own seed, so no two scenes replay the same
  // noise.
  static const std::vector<Scene> all = {
      {"calm-river-ambience-loop-125071.mp3", "Calm River Ambience", Sound::kRiver, 11},
      {"firewood-burning-sound-179862.mp3", "Firewood Burning", Sound::kFire, 22},
      {"a-melting-ice-cave-196333.mp3", "Melting Ice Cave", Sound::kIceCave, 33},
      {"7rainey-lake-white-noise-asmr-232591.mp3", "Rainy Lake ASMR", Sound::kRainyLake, 44},
      {"calm-rain-ambience-421001.mp3", "Calm Rain", Sound::kRain, 55},
      {"atmo-sound-by-orvandel-dimension-x-240618.mp3", "Space Ambience", Sound::kSpace, 66},
  };
  return all;
}

std::vector<double> renderFree(const Scene& scene, std::size_t length) {
  Noise noise(scene.seed);
  switch (scene.sound) {
    case Sound::kRiver: return river(length, noise);
    case Sound::kFire: return fire(length, noise);
    case Sound::kIceCave: return iceCave(length, noise);
    case Sound::kRainyLake: return rainyLake(length, noise);
    case Sound::kRain: return rain(length, noise);
    case Sound::kSpace: return spaceAir(length, noise);
  }
  // Reached only for a `Sound` value outside the listed cases, which yields an empty buffer.
  return {};
}

std::vector<double> renderPeriodic(const Scene& scene, std::size_t period) {
  if (scene.sound != Sound::kSpace) return {};
  return spaceDrone(period);
}

}  // namespace quillmere::ambient
