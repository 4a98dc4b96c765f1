// The ambient recordings under assets/audio/: each decodes (with LAME's
// decoder), lasts one to three minutes, is not silent, and loops without a
// click: the step from its last sample to its first is no larger than the
// steps the sound itself takes (its 99.9th percentile).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A rate of 0 means readWav found no fmt chunk. Only the first channel's 16-bit samples are kept,
// because the seam and loudness checks need just one channel.
struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // the first channel
};

// Walks the RIFF chunks that start at offset 12, reading little-endian fields. A file that is not
// RIFF, or has no fmt chunk before its data chunk, gives a Pcm with no samples.
Pcm readWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Pcm pcm;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Builds the value from the highest byte down, so bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
  };
  if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF") return pcm;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string id(bytes.data() + at, 4);
    std::size_t size = u32(at + 4);
    if (id == "fmt ") {
      pcm.channels = u16(at + 10);
      pcm.rate = static_cast<int>(u32(at + 12));
    } else if (id == "data" && pcm.channels > 0) {
      size = std::min(size, bytes.size() - at - 8);
      // The stride is one frame of 16-bit samples: with 2 channels it moves 4 bytes and takes the
      // first 2.
      for (std::size_t i = 0; i + 2 * pcm.channels <= size; i += 2 * pcm.channels) {
        pcm.samples.push_back(static_cast<std::int16_t>(u16(at + 8 + i)));
      }
      break;
    }
    // Chunks are padded to even length, so a 7-byte chunk advances 8 + 7 + 1 = 16 bytes.
    at += 8 + size + (size & 1);
  }
  return pcm;
}

const char* const kRecordings[] = {
    "calm-river-ambience-loop-125071.mp3",      "firewood-burning-sound-179862.mp3",
    "a-melting-ice-cave-196333.mp3",            "7rainey-lake-white-noise-asmr-232591.mp3",
    "calm-rain-ambience-421001.mp3",            "atmo-sound-by-orvandel-dimension-x-240618.mp3",
};

TEST(AmbientRecordings, DecodeLoopCleanlyAndAreAudible) {
  // Decoding shells out to the lame command, so the test is skipped where lame is missing.
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame is not installed";
  const fs::path folder = QUILLMERE_AUDIO_DIR;
  // The process id in the folder name keeps concurrent runs from sharing decoded.wav.
  const fs::path work = fs::temp_directory_path() / ("quillmere-audio-" + std::to_string(::getpid()));
  fs::create_directories(work);
  std::uintmax_t total = 0;
  for (const char* name : kRecordings) {
    SCOPED_TRACE(name);
    const auto mp3 = folder / name;
    ASSERT_TRUE(fs::exists(mp3));
    total += fs::file_size(mp3);
    const auto wav = work / "decoded.wav";
    const std::string command = "lame --quiet --decode '" + mp3.string() + "' '" + wav.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto pcm = readWav(wav);
    ASSERT_GT(pcm.rate, 0);
    // Length is counted in first-channel samples over the rate: 2,646,000 samples at 44100 Hz is
    // 60 s, the lower bound.
    const double seconds = static_cast<double>(pcm.samples.size()) / pcm.rate;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 180.0);

    double energy = 0;
    std::vector<int> steps;
    steps.reserve(pcm.samples.size());
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
      energy += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
      if (i > 0) steps.push_back(std::abs(pcm.samples[i] - pcm.samples[i - 1]));
    }
    // RMS level relative to full scale, 32768: an RMS of 3277 gives 20·log10(0.1) ≈ −20 dBFS,
    // which falls inside the accepted −40 to −12.
    const double rms_dbfs = 20 * std::log10(std::sqrt(energy / pcm.samples.size()) / 32768.0);
    EXPECT_GT(rms_dbfs, -40.0) << "too quiet";
    EXPECT_LT(rms_dbfs, -12.0) << "too loud for a calm room";

    // The index is size·999/1000: with 1,000,000 steps it is 999,000, and nth_element puts the
    // step of that rank there without a full sort.
    auto p999 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), p999, steps.end());
    // The jump the player makes when it wraps from the last sample back to the first.
    const int seam = std::abs(pcm.samples.front() - pcm.samples.back());
    EXPECT_LE(seam, *p999) << "a click where the recording starts again";
  }
  fs::remove_all(work);
  // The MP3 files together must stay under 6 MiB, that is 6,291,456 bytes.
  EXPECT_LT(total, 6u * 1024 * 1024) << "the recordings' share of the asset table";
}

}  // namespace
