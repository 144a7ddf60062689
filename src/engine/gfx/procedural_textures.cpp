#include "engine/gfx/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sky::gfx {
namespace {

constexpr int kParticleKinds = 3;

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

void Put(Image& image, int x, int y, Color c) {
  uint8_t* p = image.pixel(x, y);
  p[0] = Byte(c.r);
  p[1] = Byte(c.g);
  p[2] = Byte(c.b);
  p[3] = Byte(c.a);
}

// Coverage of a pixel by a shape whose signed distance (pixels, negative inside) is d.
float Coverage(float d) {
  return Mathf::Clamp01(0.5f - d);
}

// Signed distance to the outline of an axis-aligned square of half-size h, stroke half-width w.
float SquareOutline(float x, float y, float h, float w) {
  return std::fabs(std::max(std::fabs(x), std::fabs(y)) - h) - w;
}

// Fills an image by evaluating colour per pixel centre, in coordinates centred on the image.
template <typename Shade>
Image Paint(int size, Shade shade) {
  Image image(size, size);
  float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Put(image, x, y,
          shade(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half));
    }
  }
  return image;
}

Image Brackets() {
  const int size = 64;
  const float h = 28.0f, w = 2.0f, arm = 11.0f;
  return Paint(size, [&](float x, float y) {
    // Only the parts of the outline near the corners: both coordinates far from the centre.
    float nearCorner = std::max(h - arm - std::fabs(x), h - arm - std::fabs(y));
    float d = std::max(SquareOutline(x, y, h, w), nearCorner);
    return Color{1, 1, 1, Coverage(d)};
  });
}

Image Locked() {
  const int size = 64;
  return Paint(size, [](float x, float y) {
    float outline = SquareOutline(x, y, 27.0f, 2.5f);
    float dot = std::sqrt(x * x + y * y) - 3.0f;
    float cover = Coverage(std::min(outline, dot));
    return Color{1.0f, 0.12f, 0.08f, cover};
  });
}

Image Padlock() {
  const int size = 32;
  return Paint(size, [](float x, float y) {
    // Image rows run down: the body in the lower half, the shackle's arch over it.
    const float bx = std::fabs(x) - 10.0f, by = std::fabs(y - 5.0f) - 8.0f;
    const float body = std::min(std::max(bx, by), 0.0f) +
                       std::sqrt(std::max(bx, 0.0f) * std::max(bx, 0.0f) +
                                 std::max(by, 0.0f) * std::max(by, 0.0f)) - 1.5f;
    const float arch = std::fabs(std::sqrt(x * x + (y + 5.0f) * (y + 5.0f)) - 6.5f) - 2.0f;
    const float legs = std::max(std::fabs(std::fabs(x) - 6.5f) - 2.0f, -5.0f - y);
    const float shackle = y < -5.0f ? arch : legs;
    const float hole = std::min(std::sqrt(x * x + (y - 3.0f) * (y - 3.0f)) - 2.5f,
                                std::max(std::fabs(x) - 1.0f, std::fabs(y - 7.0f) - 3.0f));
    return Color{1, 1, 1, Coverage(std::min(std::max(body, -hole), shackle))};
  });
}

Image Blip() {
  const int size = 32;
  return Paint(size, [](float x, float y) {
    float r = std::sqrt(x * x + y * y);
    float core = Coverage(r - 9.0f);
    float glow = Mathf::Clamp01(1.0f - (r - 9.0f) / 6.0f) * 0.35f;
    return Color{1, 1, 1, std::max(core, glow * (r < 15.5f ? 1.0f : 0.0f))};
  });
}

Image CrosshairRing() {
  const int size = 64;
  return Paint(size, [](float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    float ring = std::fabs(r - 20.0f) - 1.5f;
    // Gaps where the ring crosses the axes, so the target shows through.
    if (std::min(std::fabs(x), std::fabs(y)) < 4.0f) ring = 1e9f;
    // Short ticks pointing in from the ring along the axes.
    const float tickH =
        std::max(std::fabs(y) - 1.2f, std::max(std::fabs(x) - 29.0f, 22.0f - std::fabs(x)));
    const float tickV =
        std::max(std::fabs(x) - 1.2f, std::max(std::fabs(y) - 29.0f, 22.0f - std::fabs(y)));
    const float dot = r - 2.0f;
    const float d = std::min(std::min(ring, dot), std::min(tickH, tickV));
    return Color{1, 1, 1, Coverage(d)};
  });
}

Image Arrowhead() {
  const int size = 32;
  return Paint(size, [](float x, float y) {
    // Tip at the top (image rows run down), base at the bottom: three edges of a triangle.
    const float tipY = -13.0f, baseY = 10.0f, halfBase = 12.0f;
    const float t = (y - tipY) / (baseY - tipY);  // 0 at the tip, 1 at the base
    const float halfWidth = t * halfBase;
    const float side = (std::fabs(x) - halfWidth) * 0.88f;
    const float d = std::max(std::max(side, tipY - y), y - baseY);
    return Color{1, 1, 1, Coverage(d)};
  });
}

Image Cross() {
  const int size = 32;
  return Paint(size, [](float x, float y) {
    // Distance to the two diagonals, kept away from the centre and the corners.
    const float u = (x + y) * 0.70710678f, v = (x - y) * 0.70710678f;
    const float along = std::max(std::fabs(u), std::fabs(v));
    const float across = std::min(std::fabs(u), std::fabs(v));
    const float d = std::max(across - 1.6f, std::max(5.0f - along, along - 14.0f));
    return Color{1, 1, 1, Coverage(d)};
  });
}

Image RedRim() {
  const int size = 64;
  return Paint(size, [](float x, float y) {
    // Square-ish distance from the middle, 0 there and 1 at the edges.
    const float r =
        std::pow(std::pow(std::fabs(x) / 32, 4.0f) + std::pow(std::fabs(y) / 32, 4.0f), 0.25f);
    const float a = Mathf::Clamp01((r - 0.6f) / 0.4f);
    return Color{0.85f, 0.05f, 0.03f, 0.6f * a * a};
  });
}

// Cheap repeatable value noise for the puff's lumps.
float Lumps(float x, float y) {
  return 0.5f + 0.25f * std::sin(x * 0.37f + 1.3f) * std::sin(y * 0.41f + 0.7f) +
         0.25f * std::sin((x + y) * 0.23f + 2.1f) * std::cos((x - y) * 0.31f);
}

Color ParticleLook(ParticleKind kind, float x, float y, float half) {
  float r = std::sqrt(x * x + y * y) / half;  // 0 at the centre, 1 at the cell's edge
  switch (kind) {
    case ParticleKind::Puff: {
      float fall = Mathf::Clamp01(1.0f - r);
      float a = fall * fall * (3.0f - 2.0f * fall);
      return {1, 1, 1, a * (0.75f + 0.25f * Lumps(x, y))};
    }
    case ParticleKind::Spark: {
      float a = std::exp(-r * r * 14.0f) + 0.25f * std::exp(-r * r * 4.0f);
      return {1, 1, 1, Mathf::Clamp01(a) * (r < 1.0f ? 1.0f : 0.0f)};
    }
    case ParticleKind::Flash: {
      float ax = std::fabs(x) / half, ay = std::fabs(y) / half;
      float rays = std::exp(-ax * 18.0f) * std::exp(-ay * 2.5f) +
                   std::exp(-ay * 18.0f) * std::exp(-ax * 2.5f);
      float core = std::exp(-r * r * 6.0f);
      return {1, 1, 1, Mathf::Clamp01(core + 0.6f * rays) * Mathf::Clamp01(1.0f - r)};
    }
  }
  return Color::clear();
}

}  // namespace

Image MakeBuiltinTexture(BuiltinTexture kind) {
  switch (kind) {
    case BuiltinTexture::White: {
      Image white(1, 1);
      Put(white, 0, 0, Color::white());
      return white;
    }
    case BuiltinTexture::LockBracket:
      return Brackets();
    case BuiltinTexture::LockedSquare:
      return Locked();
    case BuiltinTexture::RadarBlip:
      return Blip();
    case BuiltinTexture::Crosshair:
      return CrosshairRing();
    case BuiltinTexture::MarkerArrow:
      return Arrowhead();
    case BuiltinTexture::HitMarker:
      return Cross();
    case BuiltinTexture::HitFlash:
      return RedRim();
    case BuiltinTexture::Padlock:
      return Padlock();
    case BuiltinTexture::kCount:
      break;
  }
  return {};
}

std::string_view BuiltinTextureName(BuiltinTexture kind) {
  switch (kind) {
    case BuiltinTexture::White:
      return "white";
    case BuiltinTexture::LockBracket:
      return "lock_bracket";
    case BuiltinTexture::LockedSquare:
      return "lock_locked";
    case BuiltinTexture::RadarBlip:
      return "radar_blip";
    case BuiltinTexture::Crosshair:
      return "crosshair";
    case BuiltinTexture::MarkerArrow:
      return "marker_arrow";
    case BuiltinTexture::HitMarker:
      return "hit_marker";
    case BuiltinTexture::HitFlash:
      return "hit_flash";
    case BuiltinTexture::Padlock:
      return "padlock";
    case BuiltinTexture::kCount:
      break;
  }
  return {};
}

Image MakeParticleAtlas(int cell) {
  Image atlas(cell * kParticleKinds, cell);
  float half = static_cast<float>(cell) * 0.5f;
  for (int k = 0; k < kParticleKinds; ++k) {
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        Color c = ParticleLook(static_cast<ParticleKind>(k), static_cast<float>(x) + 0.5f - half,
                               static_cast<float>(y) + 0.5f - half, half);
        Put(atlas, k * cell + x, y, c);
      }
    }
  }
  return atlas;
}

Rect ParticleAtlasUv(ParticleKind kind) {
  float w = 1.0f / kParticleKinds;
  return {static_cast<float>(static_cast<int>(kind)) * w, 0.0f, w, 1.0f};
}

}  // namespace sky::gfx
