#pragma once

#include <filesystem>

#include "engine/render/particle_presets.h"

namespace sky {

// The game's effects as content ships them, as every run of the game reads them.
inline void LoadShippedParticles() {
  LoadParticlePresets(std::filesystem::path(SKY_SOURCE_DIR) / "content");
}

}  // namespace sky
