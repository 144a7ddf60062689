#include "engine/gfx/named_textures.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/math.h"

namespace sky::gfx {
namespace {

constexpr int kPaintSize = 256;

constexpr std::array<NamedTextureSize, 3> kTable{{
    {"paint_viper", kPaintSize, kPaintSize},
    {"paint_hawk", kPaintSize, kPaintSize},
    {"burnt", kPaintSize, kPaintSize},
}};

float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth noise that wraps every `period` cells, so the paint tiles without seams.
float TilingNoise(float x, float y, int period, int seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int cx, int cy) {
    return Hash(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
  };
  const float a = Mathf::LerpUnclamped(at(ix, iy), at(ix + 1, iy), fx);
  const float b = Mathf::LerpUnclamped(at(ix, iy + 1), at(ix + 1, iy + 1), fx);
  return Mathf::LerpUnclamped(a, b, fy);
}

// Two octaves over the whole picture, 0..1.
float Blotches(int x, int y, int cells, int seed) {
  const float u = static_cast<float>(x) / kPaintSize * static_cast<float>(cells);
  const float v = static_cast<float>(y) / kPaintSize * static_cast<float>(cells);
  return TilingNoise(u, v, cells, seed) * 0.7f +
         TilingNoise(u * 2, v * 2, cells * 2, seed + 1) * 0.3f;
}

void PutOpaque(Image& image, int x, int y, Color c) {
  uint8_t* p = image.pixel(x, y);
  p[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255.0f));
  p[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255.0f));
  p[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255.0f));
  p[3] = 255;
}

// Woodland camouflage: olive ground with dark green and brown blotches. The paint multiplies
// the model's colours, so it stays bright enough for their shading to read through.
Image Viper() {
  Image image(kPaintSize, kPaintSize);
  const Color olive{0.55f, 0.62f, 0.38f}, green{0.3f, 0.4f, 0.24f}, brown{0.45f, 0.36f, 0.25f};
  for (int y = 0; y < kPaintSize; ++y)
    for (int x = 0; x < kPaintSize; ++x) {
      const float a = Blotches(x, y, 6, 11), b = Blotches(x, y, 5, 23);
      PutOpaque(image, x, y, a > 0.58f ? green : b > 0.62f ? brown : olive);
    }
  return image;
}

// Desert scheme: sand ground with square patches of tan and grey, in 16-pixel blocks.
Image Hawk() {
  Image image(kPaintSize, kPaintSize);
  const Color sand{0.86f, 0.78f, 0.6f}, tan{0.68f, 0.56f, 0.4f}, grey{0.6f, 0.6f, 0.56f};
  constexpr int kBlock = 16;
  for (int y = 0; y < kPaintSize; ++y)
    for (int x = 0; x < kPaintSize; ++x) {
      const int bx = x / kBlock * kBlock + kBlock / 2, by = y / kBlock * kBlock + kBlock / 2;
      const float a = Blotches(bx, by, 4, 37), b = Blotches(bx, by, 8, 41);
      PutOpaque(image, x, y, a > 0.6f ? tan : b > 0.66f ? grey : sand);
    }
  return image;
}

// Burnt out: soot over scorched metal, with a few glowing embers. It darkens whatever paint
// the model had, so a wreck keeps its shape and loses its colours.
Image Burnt() {
  Image image(kPaintSize, kPaintSize);
  const Color soot{0.1f, 0.09f, 0.085f}, scorched{0.3f, 0.24f, 0.2f}, ember{0.95f, 0.42f, 0.12f};
  for (int y = 0; y < kPaintSize; ++y)
    for (int x = 0; x < kPaintSize; ++x) {
      const float a = Blotches(x, y, 7, 53), b = Blotches(x, y, 16, 59);
      PutOpaque(image, x, y, b > 0.8f ? ember : a > 0.55f ? scorched : soot);
    }
  return image;
}

}  // namespace

std::span<const NamedTextureSize> NamedTextureSizes() {
  return kTable;
}

Image MakeNamedTexture(std::string_view name) {
  if (name == "paint_viper") return Viper();
  if (name == "paint_hawk") return Hawk();
  if (name == "burnt") return Burnt();
  return {};
}

}  // namespace sky::gfx
