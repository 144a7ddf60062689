/*
 * Holds the shipped sound recipes to what the game expects of them. The recipes are loaded from
 * the content folder, synthesized, and measured for length, loudness, clipping and a smooth loop
 * seam. The rotor is also checked for its beat, and a last test loads the whole folder into a
 * silent device and looks each clip up by name. The table of names and lengths is the shared
 * reference, so it has to change together with the content.
 */
#include "engine/sound/sound_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/sound/synthesis.h"

namespace sky::sound {
namespace {

// Built from the source directory given at compile time, so the tests find the content from any
// working directory.
const std::filesystem::path kSounds = std::filesystem::path(SKY_SOURCE_DIR) / "content/sounds";

// The game's sounds and how long each is meant to last.
const std::map<std::string, double> kIntended = {
    {"rotor", 1.0}, {"gun", 0.25},   {"rocket", 1.6}, {"missile_launch", 1.8}, {"explosion", 1.9},
    {"hit", 0.6},   {"click", 0.04}, {"alarm", 1.0},  {"reload", 0.6},         {"jet", 1.0},
};

TEST(SoundLibraryTest, EveryShippedRecipeMakesAUsableClip) {
  const RecipeSet set = LoadRecipes(kSounds);
  for (const auto& e : set.errors) ADD_FAILURE() << e.ToString();
  // The equal count and the name lookup below work together: a recipe that is added, removed or
  // renamed fails until the table follows.
  ASSERT_EQ(set.recipes.size(), kIntended.size());
  for (const SoundRecipe& recipe : set.recipes) {
    SCOPED_TRACE(recipe.name);
    ASSERT_TRUE(kIntended.contains(recipe.name));
    const double seconds = kIntended.at(recipe.name);
    EXPECT_LT(seconds, 2.0);
    const std::vector<float> s = Synthesize(recipe);
    EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(seconds * kSynthesisRate)));
    double energy = 0;
    float peak = 0;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v));
      energy += v * v;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.02) << "too quiet";
    EXPECT_LT(peak, 0.99f) << "clipped";
    if (recipe.loop) {
      // Finds the largest step between neighbouring samples near both ends. The jump from the last
      // sample back to the first may be at most 1.5 times that, so the seam looks like ordinary
      // signal.
      float local = 0;
      for (size_t i = 0; i < 32; ++i) {
        local = std::max(local, std::abs(s[i + 1] - s[i]));
        local = std::max(local, std::abs(s[s.size() - 1 - i] - s[s.size() - 2 - i]));
      }
      EXPECT_LE(std::abs(s.front() - s.back()), 1.5f * local) << "the loop clicks at its seam";
    }
  }
}

TEST(SoundLibraryTest, RotorLoopsWithBladesThumpingAtTwelveToEighteenHertz) {
  const RecipeSet set = LoadRecipes(kSounds);
  auto rotor = std::find_if(set.recipes.begin(), set.recipes.end(),
                            [](const SoundRecipe& r) { return r.name == "rotor"; });
  ASSERT_NE(rotor, set.recipes.end());
  EXPECT_TRUE(rotor->loop);
  const std::vector<float> s = Synthesize(*rotor);
  // Loudness in 5 ms steps, then the strongest repeat among blade rates of 8 to 30 Hz.
  constexpr size_t kStep = kSynthesisRate / 200;
  std::vector<double> level;
  for (size_t i = 0; i + kStep <= s.size(); i += kStep) {
    double e = 0;
    for (size_t j = i; j < i + kStep; ++j) e += s[j] * s[j];
    level.push_back(std::sqrt(e / kStep));
  }
  double mean = 0;
  for (double v : level) mean += v / static_cast<double>(level.size());
  size_t bestLag = 0;
  double best = -1;
  // Integer division makes the lags run from 6 to 25, about 33 down to 8 Hz.
  for (size_t lag = 200 / 30; lag <= 200 / 8; ++lag) {
    double c = 0;
    for (size_t i = 0; i < level.size(); ++i) {
      // The index wraps around because the sound loops, so every lag is summed over the same
      // number of pairs.
      c += (level[i] - mean) * (level[(i + lag) % level.size()] - mean);
    }
    if (c > best) {
      best = c;
      bestLag = lag;
    }
  }
  // Lags of 12 to 16 pass, 16.7 down to 12.5 Hz; 11 would give 18.2 and 17 would give 11.8.
  const double hz = 200.0 / static_cast<double>(bestLag);
  EXPECT_GE(hz, 12);
  EXPECT_LE(hz, 18);
}

TEST(SoundLibraryTest, LoadsTheClipsIntoTheDeviceByName) {
  AudioDevice::Options options;
  options.backends = {};
  AudioDevice audio(options);
  EXPECT_TRUE(LoadSoundLibrary(audio, kSounds).empty());
  for (const auto& [name, seconds] : kIntended) {
    // A name that is not found yields ClipId::None with length 0, which misses even the shortest
    // entry, 0.04 s.
    EXPECT_NEAR(audio.ClipLength(audio.FindClip(name)), seconds, 1e-4) << name;
  }
}

}  // namespace
}  // namespace sky::sound
