#include "engine/render/terrain_generator.h"

#include <cmath>
#include <cstdint>

namespace sky {
namespace {

// A lattice value in 0..1 for a whole-number point and a seed.
float Lattice(int x, int z, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(z) * 0xd8163841u ^
               seed * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffffu);
}

float Smooth(float t) {
  return t * t * (3 - 2 * t);
}

// Smoothly interpolated lattice values, 0..1, one lattice cell per unit.
float ValueNoise(float x, float z, uint32_t seed) {
  const float fx = std::floor(x), fz = std::floor(z);
  const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
  const float tx = Smooth(x - fx), tz = Smooth(z - fz);
  const float a = Mathf::LerpUnclamped(Lattice(ix, iz, seed), Lattice(ix + 1, iz, seed), tx);
  const float b =
      Mathf::LerpUnclamped(Lattice(ix, iz + 1, seed), Lattice(ix + 1, iz + 1, seed), tx);
  return Mathf::LerpUnclamped(a, b, tz);
}

// Octaves of noise, each twice as fine and half as strong as the one before; 0..1.
float Fractal(float x, float z, int octaves, uint32_t seed) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, z, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    x = x * 2.03f + 17.1f;
    z = z * 2.03f - 9.7f;
  }
  return sum / total;
}

// Sharp crests where the noise crosses its middle: mountain ridges. 0..1.
float Ridged(float x, float z, int octaves, uint32_t seed) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    float r = 1.0f - std::fabs(2.0f * ValueNoise(x, z, seed + static_cast<uint32_t>(i) * 131u) - 1);
    sum += r * r * amplitude;
    total += amplitude;
    amplitude *= 0.5f;
    x = x * 2.1f + 5.3f;
    z = z * 2.1f + 11.9f;
  }
  return sum / total;
}

float SmoothStep(float edge0, float edge1, float v) {
  return Smooth(Mathf::Clamp01((v - edge0) / (edge1 - edge0)));
}

// Each landscape as heights over coordinates u, v in -1..1 across the grid, with x, z the same
// point in metres (for features of a fixed size).
float Island(float u, float v, float x, float z, uint32_t seed) {
  // A wobbly coast: the distance from the middle, bent by broad noise.
  const float bend = (Fractal(u * 2.2f + 3, v * 2.2f - 7, 3, seed + 7) - 0.5f) * 0.5f;
  const float d = std::sqrt(u * u + v * v) + bend;
  // Sea floor rising to the waterline, then a beach before the ground climbs inland.
  const float shallows = SmoothStep(0.97f, 0.7f, d);
  const float land = SmoothStep(0.7f, 0.38f, d);
  const float hills = Fractal(x / 160.0f, z / 160.0f, 4, seed);
  const float crest = Ridged(x / 240.0f + 40, z / 240.0f - 13, 3, seed + 3);
  const float middle = SmoothStep(0.8f, 0.15f, d);
  const float inland = 3.0f + 14.0f * hills + 70.0f * crest * crest * middle;
  return -22.0f * (1.0f - shallows) + inland * land;
}

float Desert(float u, float v, float x, float z, uint32_t seed) {
  (void)u;
  (void)v;
  // Dunes: long crests across the wind, their line bent by noise.
  const float bend = Fractal(x / 300.0f, z / 300.0f, 3, seed + 5) * 9.0f;
  const float phase = (x * 0.8f + z * 0.35f) / 38.0f + bend;
  const float crest = 0.5f + 0.5f * std::sin(phase);
  const float dunes = 7.0f * crest * crest * Fractal(x / 120.0f, z / 120.0f, 2, seed + 9) +
                      2.0f * Fractal(x / 40.0f, z / 40.0f, 2, seed + 11);
  // Mesas: where broad noise is high, a flat top with steep sides, in two steps.
  const float m = Fractal(x / 260.0f + 50, z / 260.0f + 50, 3, seed + 13);
  const float mesa = 26.0f * SmoothStep(0.6f, 0.63f, m) + 16.0f * SmoothStep(0.7f, 0.72f, m);
  return 4.0f + dunes + mesa;
}

float Mountains(float u, float v, float x, float z, uint32_t seed) {
  (void)u;
  (void)v;
  const float ridges = Ridged(x / 420.0f, z / 420.0f, 5, seed);
  const float broad = Fractal(x / 700.0f + 8, z / 700.0f - 3, 2, seed + 17);
  return 8.0f + 190.0f * std::pow(ridges, 1.7f) * (0.45f + broad);
}

using Shape = float (*)(float, float, float, float, uint32_t);

Shape ShapeOf(std::string_view name) {
  if (name == "island") return Island;
  if (name == "desert") return Desert;
  if (name == "mountains") return Mountains;
  return nullptr;
}

}  // namespace

bool TerrainGenerator::Known(std::string_view name) {
  return ShapeOf(name) != nullptr;
}

std::vector<float> TerrainGenerator::Generate(std::string_view name, int seed, int samplesX,
                                              int samplesZ, float cellSize) {
  std::vector<float> heights;
  const Shape shape = ShapeOf(name);
  if (!shape || samplesX < 2 || samplesZ < 2) return heights;
  heights.resize(static_cast<size_t>(samplesX) * static_cast<size_t>(samplesZ));
  const float halfX = 0.5f * static_cast<float>(samplesX - 1);
  const float halfZ = 0.5f * static_cast<float>(samplesZ - 1);
  const uint32_t s = static_cast<uint32_t>(seed) * 2654435761u + 12345u;
  for (int row = 0; row < samplesZ; ++row) {
    for (int column = 0; column < samplesX; ++column) {
      const float u = (static_cast<float>(column) - halfX) / halfX;
      const float v = (static_cast<float>(row) - halfZ) / halfZ;
      const float x = static_cast<float>(column) * cellSize;
      const float z = static_cast<float>(row) * cellSize;
      heights[static_cast<size_t>(row) * static_cast<size_t>(samplesX) +
              static_cast<size_t>(column)] = shape(u, v, x, z, s);
    }
  }
  return heights;
}

gfx::TerrainPalette TerrainGenerator::Palette(std::string_view name) {
  gfx::TerrainPalette p;
  if (name == "island") {
    p.sandHeight = 2.2f;
    p.snowHeight = 1e9f;  // no snow on a warm island
    p.rockSlope = 33.0f;
    p.grass = {0.36f, 0.58f, 0.24f, 1};
    p.rock = {0.52f, 0.48f, 0.42f, 1};
  } else if (name == "desert") {
    p.sandHeight = 1e9f;  // sand all over: the grass colour never shows
    p.snowHeight = 1e9f;
    p.rockSlope = 30.0f;
    p.sand = {0.86f, 0.7f, 0.46f, 1};
    p.rock = {0.66f, 0.4f, 0.26f, 1};
  } else if (name == "mountains") {
    // Snow down to the valley floors and the lake shores (old, wind-packed snow, a shade
    // bluer than the fresh snow of the peaks); only the steep faces show bare rock.
    p.sandHeight = -1e9f;
    p.snowHeight = 120.0f;
    p.rockSlope = 34.0f;
    p.grass = {0.8f, 0.84f, 0.9f, 1};
    p.rock = {0.42f, 0.41f, 0.42f, 1};
  }
  return p;
}

}  // namespace sky
