#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace sky::gfx {

// One corner of a triangle as the GPU sees it. Flat-shaded meshes give every face its own
// vertices, so the normal is the face's normal.
struct Vertex {
  Vec3 position{};
  Vec3 normal{};
  Color color{};
  Vec2 uv{};
};

// Indexed triangles; faces wind clockwise when seen from the side their normal points to.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace sky::gfx
