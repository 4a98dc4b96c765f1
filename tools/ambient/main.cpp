// quillmere-ambient: writes the six ambient recordings as 16-bit mono WAV
// files that loop without a seam. tools/ambient/make-audio.sh encodes them to
// the MP3 assets under assets/audio/.
//
//   quillmere-ambient <output folder> [seconds per recording, default 75]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "dsp.h"
#include "scenes.h"

namespace {

using namespace quillmere::ambient;

// The recording of `period` samples: the free sound rendered with a warm-up
// before it and an overlap after it, the overlap faded into the start (equal
// power, as the two are unrelated noise), then the exactly periodic part added.
std::vector<double> loopOf(const Scene& scene, std::size_t period) {
  const auto warmup = static_cast<std::size_t>(4 * kRate);
  const auto overlap = static_cast<std::size_t>(3 * kRate);
  auto free = renderFree(scene, warmup + period + overlap);
  std::vector<double> out(free.begin() + static_cast<std::ptrdiff_t>(warmup),
                          free.begin() + static_cast<std::ptrdiff_t>(warmup + period));
  for (std::size_t i = 0; i < overlap; ++i) {
    double w = (static_cast<double>(i) + 0.5) / static_cast<double>(overlap) * kTau / 4;
    out[i] = out[i] * std::sin(w) + free[warmup + period + i] * std::cos(w);
  }
  auto periodic = renderPeriodic(scene, period);
  for (std::size_t i = 0; i < periodic.size(); ++i) out[i] += periodic[i];
  return out;
}

// To a calm listening level (about -23 dBFS RMS), softly limited below full scale.
std::vector<std::int16_t> toPcm(const std::vector<double>& signal) {
  double energy = 0;
  for (double x : signal) energy += x * x;
  double rms = std::sqrt(energy / static_cast<double>(signal.size()));
  double gain = rms > 0 ? 0.07 / rms : 0;
  std::vector<std::int16_t> pcm(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    double y = std::tanh(signal[i] * gain * 1.2) / 1.2;
    pcm[i] = static_cast<std::int16_t>(std::lround(y * 32767 * 0.9));
  }
  return pcm;
}

void put32(std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }
void put16(std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); }

bool writeWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(kRate));
  put32(out, static_cast<std::uint32_t>(kRate) * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(bytes));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: quillmere-ambient <output folder> [seconds]\n";
    return 2;
  }
  const std::string folder = argv[1];
  const double seconds = argc == 3 ? std::stod(argv[2]) : 75.0;
  if (!(seconds >= 10 && seconds <= 180)) {
    std::cerr << "seconds must be between 10 and 180\n";
    return 2;
  }
  const auto period = static_cast<std::size_t>(seconds * kRate);
  for (const auto& scene : scenes()) {
    std::string name(scene.file);
    name.replace(name.size() - 4, 4, ".wav");
    if (!writeWav(folder + "/" + name, toPcm(loopOf(scene, period)))) {
      std::cerr << "cannot write " << folder << "/" << name << "\n";
      return 1;
    }
    std::cout << name << "\n";
  }
  return 0;
}
