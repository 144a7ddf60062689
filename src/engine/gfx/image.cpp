/*
 * Reverses the row order of an RGBA image in place and writes images out as PNG through
 * stb_image_write, whose implementation is compiled into this source file with static linkage.
 */
#include "engine/gfx/image.h"

#include <algorithm>
#include <cstddef>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace sky::gfx {

void Image::FlipRows() {
  size_t stride = static_cast<size_t>(width) * 4;
  // Swaps each row with its mirror from the other end; with 5 rows, 0 and 4 then 1 and 3 trade
  // places and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * stride),
                     rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
  }
}

bool Image::WritePng(const std::string& path, std::string& error) const {
  // The encoder gets only a pointer and a stride, so the buffer must hold all width * height * 4
  // bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    error = "cannot write an empty image to " + path;
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace sky::gfx
