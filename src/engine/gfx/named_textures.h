#pragma once

#include <span>
#include <string_view>

#include "engine/gfx/image.h"

namespace sky::gfx {

// A picture content names that the game paints in code (the helicopters' paint schemes
// "paint_viper" and "paint_hawk", the "burnt" look of a wreck), with its size in pixels.
struct NamedTextureSize {
  std::string_view name;
  int width = 0;
  int height = 0;
};

// Every such picture; needs no GL context, so headless runs make the same names known with the
// same sizes as the desktop.
std::span<const NamedTextureSize> NamedTextureSizes();
// The pixels of one, at the size the table gives; an empty image for a name not in it.
Image MakeNamedTexture(std::string_view name);

}  // namespace sky::gfx
