#pragma once

#include <utility>
#include <vector>

#include "engine/gfx/procedural_textures.h"
#include "platform/assets.h"

namespace sky {

// Makes the camera, environment, light, renderer, particle, bar and animation types known by
// name, for scene files and templates, and the renderer's built-in pictures ("white",
// "lock_bracket", "lock_locked", "radar_blip") known to content. Safe without a display.
void RegisterRenderTypes();

// The built-in pictures as content knows them, with the kind the renderer draws for each.
std::vector<std::pair<Texture, gfx::BuiltinTexture>> RegisterBuiltinTextures();

}  // namespace sky
