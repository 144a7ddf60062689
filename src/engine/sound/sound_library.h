#pragma once

#include <filesystem>
#include <vector>

#include "engine/sound/audio_device.h"
#include "engine/sound/recipe_loader.h"

namespace sky::sound {

// Synthesises every recipe in directory into a clip of the device named after its file
// ("rotor", "gun", ...). Returns the faults of the recipes left out (they are logged too).
std::vector<RecipeSet::Error> LoadSoundLibrary(AudioDevice& device,
                                               const std::filesystem::path& directory);

}  // namespace sky::sound
