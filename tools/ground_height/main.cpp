// How high the ground of the mission scenes lies at a point of the world, for placing ground
// units, patrol points and guns on it: reads the landscapes of a scene or template file (their generator,
// seed, grid and place) and answers, for each "x z" pair on the command line or on standard
// input, with "x y z" where y is the top of the landscape there (or "x - z" where no landscape
// lies under the point).
//
//   build/release/tools/ground_height content/templates/mission_world.json 1900 300 -700 1500

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/terrain_generator.h"

namespace {

struct Land {
  float x = 0, y = 0, z = 0;  // the corner of its grid in the world
  int samplesX = 0, samplesZ = 0;
  float cellSize = 1, heightScale = 1;
  std::vector<float> heights;

  bool Covers(float wx, float wz) const {
    const float lx = wx - x, lz = wz - z;
    return lx >= 0 && lz >= 0 && lx <= (samplesX - 1) * cellSize && lz <= (samplesZ - 1) * cellSize;
  }
  float HeightAt(float wx, float wz) const {
    const float fx = std::clamp((wx - x) / cellSize, 0.0f, float(samplesX - 1));
    const float fz = std::clamp((wz - z) / cellSize, 0.0f, float(samplesZ - 1));
    const int x0 = std::min(int(fx), samplesX - 2), z0 = std::min(int(fz), samplesZ - 2);
    const float tx = fx - float(x0), tz = fz - float(z0);
    auto at = [&](int i, int k) { return heights[size_t(k) * size_t(samplesX) + size_t(i)]; };
    const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return y + (a + (b - a) * tz) * heightScale;
  }
};

// Landscapes are top-level objects or children of them, placed without rotation.
void Collect(const nlohmann::json& object, float px, float py, float pz, std::vector<Land>& out) {
  float x = px, y = py, z = pz;
  if (object.contains("position")) {
    x += object["position"][0].get<float>();
    y += object["position"][1].get<float>();
    z += object["position"][2].get<float>();
  }
  for (const auto& c : object.value("components", nlohmann::json::array())) {
    if (c.value("type", "") != "TerrainRenderer") continue;
    const auto f = c.value("fields", nlohmann::json::object());
    Land land{x, y, z, f.value("samplesX", 0), f.value("samplesZ", 0), f.value("cellSize", 1.0f),
              f.value("heightScale", 1.0f), {}};
    land.heights = sky::TerrainGenerator::Generate(f.value("generator", ""), f.value("seed", 0),
                                                   land.samplesX, land.samplesZ, land.cellSize);
    if (land.samplesX >= 2 && land.samplesZ >= 2 && !land.heights.empty()) out.push_back(land);
  }
  for (const auto& child : object.value("children", nlohmann::json::array()))
    Collect(child, x, y, z, out);
}

std::optional<float> Ground(const std::vector<Land>& lands, float x, float z) {
  std::optional<float> top;
  for (const Land& l : lands)
    if (l.Covers(x, z)) top = std::max(top.value_or(-1e9f), l.HeightAt(x, z));
  return top;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SCENE.json [X Z]...  (or X Z pairs on standard input)\n",
                 argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  nlohmann::json scene;
  try {
    scene = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  std::vector<Land> lands;
  // A scene file lists its objects; a template file is one object.
  if (scene.contains("objects"))
    for (const auto& object : scene["objects"]) Collect(object, 0, 0, 0, lands);
  else
    Collect(scene, 0, 0, 0, lands);

  auto answer = [&](float x, float z) {
    if (auto y = Ground(lands, x, z))
      std::printf("%.2f %.2f %.2f\n", x, *y, z);
    else
      std::printf("%.2f - %.2f\n", x, z);
  };
  if (argc > 2) {
    for (int i = 2; i + 1 < argc; i += 2) answer(std::stof(argv[i]), std::stof(argv[i + 1]));
    return 0;
  }
  float x = 0, z = 0;
  while (std::cin >> x >> z) answer(x, z);
  return 0;
}
