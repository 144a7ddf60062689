#pragma once

#include <vector>

#include "engine/sound/sound_recipe.h"

namespace sky::sound {

// The rate recipes are synthesised at unless asked otherwise.
inline constexpr int kSynthesisRate = 44100;

// Mono samples of the recipe, duration * sampleRate of them, peaking at recipe.peak (silence
// stays silence). The recipe is expected to have been checked by LoadRecipes or ParseRecipe.
std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate = kSynthesisRate);

}  // namespace sky::sound
