/*
 * Turns a directory of recipes into device clips in one pass.
 */
#include "engine/sound/sound_library.h"

#include "engine/sound/synthesis.h"

namespace sky::sound {

std::vector<RecipeSet::Error> LoadSoundLibrary(AudioDevice& device,
                                               const std::filesystem::path& directory) {
  RecipeSet set = LoadRecipes(directory);
  for (const SoundRecipe& recipe : set.recipes) {
    device.CreateClip(recipe.name, Synthesize(recipe), kSynthesisRate);
  }
  // A member of a local is not moved implicitly; without std::move the vector would be copied.
  return std::move(set.errors);
}

}  // namespace sky::sound
