#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sky::gfx {

// 8-bit RGBA pixels, rows stored top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

  uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }

  // Turns the rows upside down (OpenGL reads the bottom row first).
  void FlipRows();
  // Writes a PNG file; on failure returns false and says why in error.
  bool WritePng(const std::string& path, std::string& error) const;
};

}  // namespace sky::gfx
