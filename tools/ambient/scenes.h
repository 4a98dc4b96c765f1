// The six ambient scenes, each built from physically inspired noise: water
// turbulence and gurgles, fire hiss and crackles, drips in a cave, raindrops
// on a lake and on leaves, and a slow drone in an endless room.
#pragma once

#include <string_view>
#include <vector>

namespace quillmere::ambient {

enum class Sound { kRiver, kFire, kIceCave, kRainyLake, kRain, kSpace };

struct Scene {
  std::string_view file;  // the asset's name under /audio/
  std::string_view title;
  Sound sound;
  unsigned seed;
};

const std::vector<Scene>& scenes();

// `length` samples of the scene's free-running sound (noise and events).
std::vector<double> renderFree(const Scene& scene, std::size_t length);

// The scene's part that repeats exactly every `period` samples (tones whose
// cycles fit the loop); empty for scenes without one.
std::vector<double> renderPeriodic(const Scene& scene, std::size_t period);

}  // namespace quillmere::ambient
