/*
 * Loads the recipes and registers each name with a length rounded to whole samples. A duration of
 * zero or less still counts as one sample, so no clip gets a length of zero.
 */
#include "engine/audio/register_clip_names.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/recipe_loader.h"
#include "engine/sound/synthesis.h"

namespace sky {

std::vector<AudioClip> RegisterClipNamesOnly(const std::filesystem::path& contentDir) {
  std::vector<AudioClip> clips;
  for (const sound::SoundRecipe& recipe : sound::LoadRecipes(contentDir / "sounds").recipes) {
    // As many samples as synthesis would make.
    const long samples = std::max(1L, std::lround(recipe.duration * sound::kSynthesisRate));
    const double length = static_cast<double>(samples) / sound::kSynthesisRate;
    clips.push_back(Assets::RegisterClip(recipe.name, static_cast<float>(length)));
  }
  return clips;
}

}  // namespace sky
